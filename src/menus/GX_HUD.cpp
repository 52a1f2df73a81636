/*
 * Sets the HUD's starting state on waking, with the hint hidden, and later shows or hides that
 * hint on request.
 */
#include "menus/GX_HUD.h"

#include "level/GX_LevelInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace rr {

void GX_HUD::awake() {
    if (GameObject* hint = toturial.get()) hint->setActive(false);
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    // A level without level info counts as one without super powers, so the control is hidden.
    if (GameObject* power = superPower.get()) power->setActive(info && info->activeSuperPower);
}

void GX_HUD::ShowToturial(bool show) {
    GameObject* hint = toturial.get();
    if (!hint) return;
    hint->setActive(show);
    // Ends the endless pulse on hiding, and keeps repeated show calls from stacking pulses.
    tween::kill(hint->transform());
    if (show) tween::scale(hint->transform(), kPulseScale, kPulseSeconds).setLoops(-1, LoopType::Yoyo);
}

RR_REGISTER_COMPONENT(GX_HUD, t) {
    t.field("superPower", &GX_HUD::superPower);
    t.field("toturial", &GX_HUD::toturial);
    t.action("ShowToturial", &GX_HUD::ShowToturial);
}

} // namespace rr
