#pragma once
// Flight of a rope projectile: straight along its forward axis every physics step, tinted with
// the chosen rope colour, back to the pool two seconds after launch unless it has hit something.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class MeshRenderer;
class ParticleSystem;
class RigidBody;

class RopeGunMover : public Component {
public:
    // --- Level data (scene-file fields) ---
    float speed = 3000;                         // flight speed factor: units per second = speed * 0.02
    std::vector<TemplateRef> LockedRope;        // stuck-nail models; entry 0 is planted in walls
    std::vector<Ref<MeshRenderer>> RopeRenderer; // entry 0's object carries the rope's chain-link renderer
    Ref<GameObject> SuperPowerParicle;          // switched off at every launch
    Ref<GameObject> SpecialPowerParticle;       // switched on at every launch
    std::vector<Ref<ParticleSystem>> TrailEffects; // tinted with the rope colour at every launch

    // --- Runtime state ---
    float defaultSpeed = 0;                     // speed as authored
    Ref<RigidBody> rb;
    Ref<Transform> MyTransform;
    Color RopeColor;                            // the chosen rope colour of this launch
    bool _stop = false;                         // no longer flies
    bool dis = true;                            // the two-second return is still armed

    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;

    void stop();
    void Des();
    void ChangeSpeed(float newSpeed) { speed = newSpeed; }
    void DefaulSpeed() { speed = defaultSpeed; }

private:
    void launch();
    void zeroVelocity();
    Sequence ReturnAfter(float seconds);
};

} // namespace rr
