#pragma once
// A particle rope for drawing: a chain of verlet particles between a start and an end
// attachment, with a rest length that may change at any time (a length cursor). It does not
// collide and does not pull on what it is attached to; it hangs, swings and stretches to reach
// its ends. Stepped by the physics world after every physics step.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <algorithm>
#include <vector>

namespace rr {

class Transform;

namespace physics_detail {
class World;
}

class ParticleRope : public Component {
public:
    int particleCount = 16;        // at least 2
    float length = 2;              // rest length, end to end
    Ref<Transform> startAttachment; // none: the start particle hangs free
    Ref<Transform> endAttachment;   // none: the end particle hangs free
    Vec3 startOffset{0};           // attachment points in the attachments' local space
    Vec3 endOffset{0};
    float damping = 0.02f;         // fraction of velocity lost per step
    float gravityScale = 1;
    int iterations = 20;           // constraint passes per step: more keeps a taut rope straighter
    // Where a rope without an end attachment lies from its start when it is laid out (enabled,
    // reset), in its object's local space; zero lays it straight down.
    Vec3 layDirection{0};
    // Units per second at which the rope pays out from nothing to `length` after it is laid out
    // (a rope fired from a reel); 0 gives the whole length at once.
    float payOutSpeed = 0;

    // The particle lists get room for the default count as the rope is made (with its level or
    // pool), not when a pooled rope is first laid out in play; a longer rope grows them then.
    ParticleRope();

    // Particle positions, start to end (world space).
    const std::vector<Vec3>& positions() const { return positions_; }
    void setLength(float restLength) { length = restLength; }
    // The current end-to-end length along the particles.
    float currentLength() const;
    // The rest length in force now: `length`, or what has paid out of it so far.
    float restLength() const { return payOutSpeed > 0 ? std::min(paidOut_, length) : length; }
    // Lays the particles on a straight line from the start attachment toward the end one.
    void reset();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // One simulation step (called by the physics world).
    void simulate(float dt, const Vec3& gravity);

private:
    friend class physics_detail::World;
    Vec3 startPoint() const;
    Vec3 endPoint() const;
    std::vector<Vec3> positions_;
    std::vector<Vec3> previous_;
    float paidOut_ = 0;
    physics_detail::World* world_ = nullptr;
};

} // namespace rr
