/*
 * The body is freed and the push scaled by its mass at start; both kinds of hit then go through
 * Shove, which does nothing when no body was found.
 */
#include "props/GX_Furniture.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/TypeRegistry.h"
#include "weapon/AttachedNail.h"
#include "weapon/Rope.h"

namespace rr {

void GX_Furniture::start() {
    objRigidbody = gameObject()->getComponent<RigidBody>();
    if (!objRigidbody) return;
    // Scaling by mass lets light and heavy pieces gain the same speed: at the default 10, a mass
    // of 5 gives an impulse of 50 for a projectile and 12.5 for a nail.
    forceSpeed *= objRigidbody->mass;
    objRigidbody->setKinematic(false);
    objRigidbody->setUseGravity(true);
}

void GX_Furniture::Shove(const Vec3& at, const Vec3& along, float strength) {
    // Applied at the strike point, so an off-centre hit also spins the piece.
    if (objRigidbody) objRigidbody->addForceAtPosition(along * strength, at, ForceMode::Impulse);
}

void GX_Furniture::HitObject(Rope* nail) {
    if (!nail) return;
    Shove(nail->transform()->position(), nail->transform()->forward(), forceSpeed);
}

void GX_Furniture::OnTrigger(AttachedNail* nail) {
    if (nail) Shove(nail->transform()->position(), nail->transform()->forward(), forceSpeed / 4);
    // Every nail shoves it, not only the first.
    isTriggered = false;
}

RR_REGISTER_COMPONENT(GX_Furniture, t) {
    t.base<GX_IntractableObject>();
    t.field("forceSpeed", &GX_Furniture::forceSpeed);
}

} // namespace rr
