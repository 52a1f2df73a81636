/*
 * The panel starts kinematic and without gravity, and Fall reverses both switches so that physics
 * takes over.
 */
#include "props/GX_Panel.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"

namespace rr {

void GX_Panel::start() {
    objRigidbody = gameObject()->getComponent<RigidBody>();
    if (!objRigidbody) return;
    objRigidbody->setCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
    objRigidbody->setKinematic(true);
    objRigidbody->setUseGravity(false);
}

// Needs the body cached by start; a further hit after the panel is loose just sets the same two
// switches again.
void GX_Panel::Fall() {
    // A draw of exactly 0 leaves it hanging.
    if (Random::range(0.0f, 1.0f) <= 0.0f || !objRigidbody) return;
    objRigidbody->setKinematic(false);
    objRigidbody->setUseGravity(true);
}

RR_REGISTER_COMPONENT(GX_Panel, t) { t.base<GX_IntractableObject>(); }

} // namespace rr
