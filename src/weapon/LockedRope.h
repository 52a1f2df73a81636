#pragma once
// An attached rope: a drawn rope whose ends hold a target (an enemy part), optionally with a
// weighted joint body welded to the target that slows the enemy down after a while. Ropes go
// when their target does. Nothing in the game creates attached ropes yet; the component is
// here for levels and templates that want one.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class APRController;
class Enemy;
class FixedJoint;
class MeshRenderer;
class ParticleRope;
class RigidBody;

class LockedRope : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<MeshRenderer> RopeRenderer;  // draws the rope; tinted at Init
    Ref<GameObject> jointObject;     // carries the joint body; switched on when Init asks for a joint
    Ref<RigidBody> JointRB;          // the joint object's body
    Ref<FixedJoint> fixedJoint;      // ties JointRB to the target's body

    // --- Runtime state ---
    std::vector<Ref<ParticleRope>> t; // the rope's ends (this object and its children), found at Init
    Ref<GameObject> _target;
    Ref<APRController> apr;          // the ragdoll of the enemy the rope belongs to
    Ref<Enemy> enemy;                // the enemy the rope belongs to

    // Seconds before a jointed rope's body lightens and the ragdoll slows down.
    static constexpr float kSlowAfter = 3.5f;
    // Mass of the joint body once it lightens, and what each rope adds to the enemy's jointForce.
    static constexpr float kLightMass = 2.5f;
    static constexpr float kJointForceStep = 2.5f;
    // Seconds between checks that the target is still there.
    static constexpr float kTargetCheckSeconds = 1.0f;

    void Init(Color color, bool joint, Transform* target);

private:
    Sequence SlowDownLater();
    Sequence WatchTarget();
};

} // namespace rr
