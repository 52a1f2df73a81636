#pragma once
// A blast: sits on a child of a pooled explosion effect and acts every time the effect is
// switched on. It pushes every body in reach away from its centre (falling off with distance
// and lifted by `lift`), staggers the enemies it reaches (a pro blast instead blows them apart),
// releases the breakable structures it touches, shakes the camera and vibrates. The effect is
// switched off again 5.5 s later and so goes back to its pool, to be placed by a later blast
// (an effect that no pool serves is removed then instead).

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace rr {

class AudioSource;
class Collider;
class RigidBody;

class Explotion : public Component {
public:
    static inline const std::string ENEMY = "Enemy";
    static inline const std::string POLE = "Pole";
    // Seconds after which the effect the blast sits on is switched off (or removed).
    static constexpr float kLifetime = 5.5f;
    // Room kept for the colliders in reach: the most a shipped level's blast reaches is about
    // 140 (a crowd of ragdolls); past it the lists grow.
    static constexpr std::size_t kReachRoom = 256;
    // The values every plain (not pro) blast takes when it is made.
    static constexpr float kPlainForce = 3000.0f;
    static constexpr float kPlainRadius = 20.0f;
    static constexpr float kPlainLift = 1.5f;

    // --- Level data (scene-file fields); a plain blast replaces the first three ---
    float ImpactForce = kPlainForce;   // push at the centre, falling to 0 at ImpactRadius
    float ImpactRadius = kPlainRadius;
    float lift = kPlainLift;           // upward modifier: how far below the centre the push starts
    bool pro = false;                  // enemies in reach get a massive impact instead of a stagger

    // --- Runtime state ---
    Ref<AudioSource> _audioSource;     // played when the blast is made, when there is one

    Explotion();
    void awake() override;
    void onEnable() override;

private:
    void Blast();
    // The query's colliders and the bodies pushed, kept from the effect's making (the pool
    // makes its copies at load) so that a blast allocates nothing.
    std::vector<Collider*> reached_;
    std::vector<Ref<RigidBody>> bodies_;
};

} // namespace rr
