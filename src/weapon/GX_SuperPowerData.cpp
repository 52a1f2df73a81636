/*
 * Answers lookups in the level's table of power records by type, and clears the bar and its two
 * flags when the component awakes. The table itself comes from the scene through the fields
 * registered at the end.
 */
#include "weapon/GX_SuperPowerData.h"

#include "platform/scenefile/TypeRegistry.h"

namespace rr {

void GX_SuperPowerData::awake() {
    powerLeft = 0;
    defualtPower = false;
    extraPower = false;
}

const SuperPower* GX_SuperPowerData::GetSuperPower(SuperPower::ExtraPowers type) const {
    // The first record of a type wins, so a duplicate further down is never returned. The pointer
    // refers into superPowers and is valid only until that vector changes.
    for (const SuperPower& p : superPowers)
        if (p.type == type) return &p;
    return nullptr;
}

SpriteRef GX_SuperPowerData::GetPowerSprit(SuperPower::ExtraPowers type) const {
    const SuperPower* p = GetSuperPower(type);
    // A type with no record gives an empty sprite reference, so callers need no null check on the
    // record.
    return p ? p->sprite : SpriteRef();
}

RR_REGISTER_ENUM(SuperPower::ExtraPowers, {{"None", 0}, {"Default", 1}, {"TripleShot", 2}});
RR_REGISTER_RECORD(SuperPower, t) {
    t.field("type", &SuperPower::type);
    t.field("sprite", &SuperPower::sprite);
    t.field("inRandomPanel", &SuperPower::inRandomPanel);
    t.field("maxCount", &SuperPower::maxCount);
    t.field("powerForce", &SuperPower::powerForce);
    t.field("onHit", &SuperPower::onHit);
}
RR_REGISTER_COMPONENT(GX_SuperPowerData, t) {
    t.field("currentSuperPower", &GX_SuperPowerData::currentSuperPower);
    t.field("superPowers", &GX_SuperPowerData::superPowers);
    t.field("unlockedExtraPower", &GX_SuperPowerData::unlockedExtraPower);
}

} // namespace rr
