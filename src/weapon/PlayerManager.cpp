#include "weapon/PlayerManager.h"

#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"
#include "weapon/BaseSuperPower.h"
#include "weapon/GunMovement.h"

namespace rr {

void PlayerManager::awake() { Instance = this; }

GunMovement* PlayerManager::GetCurrentGun() const {
    if (gunID < 0 || gunID >= static_cast<int>(guns.size())) return nullptr;
    return guns[static_cast<std::size_t>(gunID)].get();
}

GameObject* PlayerManager::GetPlayer() const {
    GunMovement* rig = GetCurrentGun();
    return rig ? rig->gameObject() : nullptr;
}

void PlayerManager::ActivateRandomSuperPower() {
    BaseSuperPower* power = selectedSuperPower.get();
    if (!power) return;
    anySuperPowerActivated = true;
    power->Activate(GetCurrentGun());
    power->OnDeActivate.subscribe([self = Ref<PlayerManager>(this)] {
        if (self) self->anySuperPowerActivated = false;
    });
}

void PlayerManager::SelectRope(int pID, bool save) {
    ProjectileId = pID;
    if (save) SaveStore::instance().save("qzTarnwickPlayerProjectileID", pID);
}

RR_REGISTER_COMPONENT(PlayerManager, t) {
    t.field("gunMode", &PlayerManager::gunMode);
    t.field("guns", &PlayerManager::guns);
    t.field("superPowers", &PlayerManager::superPowers);
    t.field("selectedSuperPower", &PlayerManager::selectedSuperPower);
    t.field("GunFireDelay", &PlayerManager::GunFireDelay);
}

} // namespace rr
