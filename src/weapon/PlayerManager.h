#pragma once
// The loadout: the built rigs, the owned guns and projectiles, the chosen rope colour, the gun
// upgrades and the level's super power.

#include "platform/core/Component.h"
#include "platform/save/SaveStore.h"
#include "weapon/GunTypes.h"

#include <vector>

namespace rr {

class BaseSuperPower;
class GunMovement;

class PlayerManager : public Component {
public:
    static inline Ref<PlayerManager> Instance;

    GunMode gunMode = GunMode::UseTransform;          // how guns recoil and idle (level data)
    std::vector<Ref<GunMovement>> guns;               // every rig, in build order
    IntBoolMap PlayerGuns;                            // owned gun ids
    int gunID = 0;                                    // the active rig
    float GunFireDelay = 0.2f;
    float GunPower = 5;
    std::vector<Ref<BaseSuperPower>> superPowers;     // used when the level draws from all of them
    Ref<BaseSuperPower> selectedSuperPower;
    bool anySuperPowerActivated = false;
    IntBoolMap PlayerProjectiles;                     // owned rope colours
    int ProjectileId = 0;                             // chosen rope colour
    int PlayerLevel = 1;

    void awake() override;

    GunMovement* GetCurrentGun() const;
    GameObject* GetPlayer() const;
    void ActivateRandomSuperPower();
    void SelectRope(int pID, bool save);
};

} // namespace rr
