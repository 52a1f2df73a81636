/*
 * Switches a hostage's animations by comparing the rig's stop index and movement with its own
 * stop. update shows the plea while the rig stands and the thanks once it moves on, each guarded
 * by a flag so it triggers once. HitObject records shots separately.
 */
#include "enemies/GX_Hostage.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scenefile/TypeRegistry.h"
#include "weapon/GunMovement.h"

namespace rr {

void GX_Hostage::update() {
    if (!movement || !movement->gameObject()->activeInHierarchy()) movement = GunMovement::instance;
    GunMovement* rig = movement.get();
    if (!rig) return;
    // A hostage with positionIndex 2 pleads when the rig stands with i at 3, and cheers when it
    // moves with i at 3 or more.
    if (rig->i == positionIndex + 1 && !rig->move && !entryChatShowed && !dead) {
        entryChatShowed = true;
        if (chatAnimator) chatAnimator->setTrigger("showHelp");
    } else if (rig->i - 1 >= positionIndex && rig->move && !victory && !dead) {
        rig->LookAtMe(gameObject(), kLookSeconds);
        if (hostageAnimator) hostageAnimator->setEnabled(true);
        victory = true;
        if (hostageAnimator) hostageAnimator->setTrigger("Victory");
        if (chatAnimator) chatAnimator->setTrigger("showThankYou");
    }
}

void GX_Hostage::HitObject(Rope*) {
    ++hitsTaken;
    log::info("hostage hit: {} (stop {})", gameObject()->name, positionIndex);
    // After the cheer, hits are still counted and logged, but no flinch interrupts the animation.
    if (hostageAnimator && !victory) hostageAnimator->setTrigger("Hit");
}

RR_REGISTER_COMPONENT(GX_Hostage, t) {
    t.base<GX_IntractableObject>();
    t.field("hostageAnimator", &GX_Hostage::hostageAnimator);
    t.field("chatAnimator", &GX_Hostage::chatAnimator);
}

} // namespace rr
