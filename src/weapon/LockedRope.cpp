/*
 * Ties the rope ends under this object to one target, then leaves the rest to two timed sequences
 * started by Init. For a jointed rope, SlowDownLater lightens the joint body and slows the ragdoll
 * after a delay. WatchTarget polls the target for the rope's whole life and removes the rope once
 * the target is gone or inactive.
 */
#include "weapon/LockedRope.h"

#include "enemies/APRController.h"
#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Joints.h"
#include "platform/physics/ParticleRope.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace rr {

void LockedRope::Init(Color color, bool joint, Transform* target) {
    t.clear();
    std::vector<ParticleRope*> ends;
    gameObject()->getComponentsInChildren(ends, true);
    for (ParticleRope* r : ends) {
        r->endAttachment = target;
        t.emplace_back(r);
    }
    // A null target leaves _target empty, so the first check in WatchTarget removes the rope.
    _target = target ? target->gameObject() : nullptr;
    if (RopeRenderer)
        if (Material* m = RopeRenderer->material())
            tween::to<Color>(RopeRenderer.get(), [m] { return m->color; }, [m](Color c) { m->color = c; }, color, 0.05f);

    if (joint && jointObject) {
        jointObject->setActive(true);
        enemy = gameObject()->getComponentInParent<Enemy>();
        apr = gameObject()->getComponentInParent<APRController>();
        // The mass is read before the step is added, so each further rope on an enemy is heavier:
        // from a jointForce of 5 the bodies weigh 5, 7.5 and 10.
        if (enemy && JointRB) {
            JointRB->setMass(enemy->jointForce);
            enemy->jointForce += kJointForceStep;
        }
        if (fixedJoint && target) fixedJoint->connectedBody = target->gameObject()->getComponent<RigidBody>();
        startSequence(SlowDownLater());
    }
    startSequence(WatchTarget());
}

Sequence LockedRope::SlowDownLater() {
    co_await wait(kSlowAfter);
    if (!jointObject) co_return;
    if (JointRB) JointRB->setMass(kLightMass);
    if (apr) apr->DecreaseMovementSpeed();
}

// A rope without its target would hang in the air: it goes with it.
Sequence LockedRope::WatchTarget() {
    while (true) {
        if (!_target || !_target->activeInHierarchy()) {
            Transform* parent = transform()->parent();
            // Whatever else hangs under the parent is destroyed with it.
            destroy(parent ? parent->gameObject() : gameObject());
            co_return;
        }
        co_await wait(kTargetCheckSeconds);
    }
}

RR_REGISTER_COMPONENT(LockedRope, t) {
    t.field("RopeRenderer", &LockedRope::RopeRenderer);
    t.field("jointObject", &LockedRope::jointObject);
    t.field("JointRB", &LockedRope::JointRB);
    t.field("fixedJoint", &LockedRope::fixedJoint);
}

} // namespace rr
