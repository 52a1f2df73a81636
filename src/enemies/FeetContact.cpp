/*
 * Narrows a foot's collisions down to landings and reports them to the ragdoll controller.
 */
#include "enemies/FeetContact.h"

#include "enemies/APRController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

void FeetContact::onCollisionEnter(const Collision& collision) {
    APRController* apr = APR_Player.get();
    // Touching ground while isJumping is set is no landing, and contacts made when not inAir, such
    // as ordinary steps, are ignored.
    if (!apr || apr->isJumping || !apr->inAir) return;
    const GameObject* other = collision.gameObject();
    if (other && _groundLayer.contains(other->layer)) apr->PlayerLanded();
}

RR_REGISTER_COMPONENT(FeetContact, t) {
    t.field("APR_Player", &FeetContact::APR_Player);
    t.field("_groundLayer", &FeetContact::_groundLayer);
}

} // namespace rr
