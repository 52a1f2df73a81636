/*
 * Both kinds of hit end in the same push, which adds a random sideways force and schedules the
 * drop; only the force range differs.
 */
#include "props/GX_Chandelier.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Joints.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"

namespace rr {

void GX_Chandelier::start() { objRigidbody = gameObject()->getComponent<RigidBody>(); }

// X and Z are drawn separately. With the default 40 and 60, a nail gives 40 to 60 on each axis and
// a projectile 80 to 180.
void GX_Chandelier::push(float lowest, float highest) {
    const float a = Random::range(lowest, highest);
    const float b = Random::range(lowest, highest);
    if (objRigidbody) objRigidbody->addForce(Vec3(a, 0, b), ForceMode::Force);
    // Scheduled even when there is no body to push.
    invoke(&GX_Chandelier::Drop, kDropDelay);
}

void GX_Chandelier::HitObject(Rope*) { push(2 * minHitForce, 3 * maxHitForce); }

void GX_Chandelier::OnTrigger(AttachedNail*) { push(minHitForce, maxHitForce); }

void GX_Chandelier::Drop() {
    // A second hit after the joint is gone still pushes; there is nothing more to remove.
    if (joint) destroy(joint.get());
}

RR_REGISTER_COMPONENT(GX_Chandelier, t) {
    t.base<GX_IntractableObject>();
    t.field("minHitForce", &GX_Chandelier::minHitForce);
    t.field("maxHitForce", &GX_Chandelier::maxHitForce);
    t.field("joint", &GX_Chandelier::joint);
}

} // namespace rr
