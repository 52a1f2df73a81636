/*
 * A projectile hit asks the menu for one of two payouts, chosen by balloonGift; without a menu
 * instance it does nothing.
 */
#include "props/GX_GiftBox.h"

#include "menus/UiManager.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

void GX_GiftBox::HitObject(Rope*) {
    UiManager* menu = UiManager::instance.get();
    if (!menu) return;
    if (balloonGift)
        menu->GiftCoinBalloonExplode();
    else
        menu->GiftCoinBoxExplode();
}

RR_REGISTER_COMPONENT(GX_GiftBox, t) {
    t.base<GX_IntractableObject>();
    t.field("balloonGift", &GX_GiftBox::balloonGift);
}

} // namespace rr
