#pragma once
// The loadout: builds one rig per gun and skin when the level starts, takes a random one, keeps
// the owned guns and rope projectiles, the chosen rope colour, the gun upgrades and the level's
// super power. Owned items, the colour and the upgrades live in the save store.

#include "platform/core/Component.h"
#include "platform/save/SaveStore.h"
#include "weapon/GunTypes.h"

#include <vector>

namespace rr {

class BaseSuperPower;
class GunMovement;
class GX_GunData;

class PlayerManager : public Component {
public:
    static inline Ref<PlayerManager> Instance;

    // --- Level data ---
    GunMode gunMode = GunMode::UseTransform;          // how guns recoil and idle
    Ref<GX_GunData> gunData;                          // the catalogue (the one on this object when not set)
    std::vector<Ref<BaseSuperPower>> superPowers;     // drawn from when the level asks for any power
    std::vector<Ref<GunMovement>> guns;               // every rig, in build order (the catalogue's
                                                      // rigs are appended); a gun id indexes it

    // --- Runtime state ---
    IntBoolMap PlayerGuns;                            // owned gun ids
    int gunID = 0;                                    // the active rig
    float GunFireDelay = 0.2f;                        // saved fire delay, given to the gun at play start
    float GunPower = 5;                               // saved shot power, raised by upgrades
    Ref<BaseSuperPower> selectedSuperPower;           // the super power of this level
    bool anySuperPowerActivated = false;
    IntBoolMap PlayerProjectiles;                     // owned rope colours
    int ProjectileId = 0;                             // chosen rope colour: index into GameManager.AllColor
    int PlayerLevel = 1;                              // upgrade level

    // The upgrade limits: power rises by kPowerStep while at most kMaxPower, the fire delay falls
    // by kDelayStep while at least kMinDelay.
    static constexpr float kPowerStep = 2;
    static constexpr float kMaxPower = 90;
    static constexpr float kDelayStep = 0.01f;
    static constexpr float kMinDelay = 0.2f;

    void awake() override;
    void start() override;

    // Builds the rigs, reads the saved loadout and takes a random gun.
    void Init();
    void TakeRandomGun();
    // A random rig of that type; when no rig has it, nothing changes.
    void TakeRandomGun(GunType type);
    void ChangePlayerGun(int GunID);
    // The player's own pick in the shop: ChangePlayerGun, remembered so that the next levels
    // start with this gun instead of a random one while it stays owned.
    void ChoosePlayerGun(int GunID);
    void JustSelectGun(int GunID);
    GunMovement* GetCurrentGun() const;
    GameObject* GetPlayer() const;
    void SelectSuperPower();
    void ActivateRandomSuperPower();
    void AddMoreGun(int GunId);
    void AddMoreProjectile(int pID);
    bool HasThisGun(int gunID) const;
    void SelectRope(int pID, bool save);
    void UpgradeGun();

private:
    void readSavedLoadout();
    // An entry for every rig's id (and rope colour) not owned yet, made as the level loads and
    // moved into PlayerGuns (PlayerProjectiles) when that gun is claimed (that colour bought).
    IntBoolMap unownedGuns_;
    IntBoolMap unownedProjectiles_;
    // The gun the player picked in the shop, when it is a rig of this level and owned; else -1.
    int chosenGun() const;
    // Makes rig `id` the active one (saving it when asked) and points the camera and menu at it.
    void selectGun(int id, bool save);
};

} // namespace rr
