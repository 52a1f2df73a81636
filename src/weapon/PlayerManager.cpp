/*
 * Keeps the player's loadout: which guns and rope colours are owned, which rig is in play and
 * which super power goes with it. Init builds the rigs, sets defaults, lays the saved values over
 * them and then picks a gun, and this order matters because each step reads what the one before it
 * left. Gun changes by id go through selectGun, which switches the rigs and points the camera and
 * menu at the new one. Purchases and upgrades are written to the save store as they happen.
 */
#include "weapon/PlayerManager.h"

#include "level/GX_LevelInfo.h"
#include "level/GameManager.h"
#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "services/GX_CameraManager.h"
#include "weapon/BaseSuperPower.h"
#include "weapon/GX_GunData.h"
#include "weapon/GunMovement.h"
#include "weapon/RopeGun.h"
#include "services/GameConstants.h"

namespace rr {

namespace {
// These names tie the code to existing saves: under a renamed key the old value is no longer found
// and the default stays in force.
constexpr const char* kGunsKey = "qzTarnwickPlayerGuns";
constexpr const char* kProjectilesKey = "qzTarnwickPlayerProjectile";
constexpr const char* kLevelKey = "qzTarnwickPlayerPlayerLevel";
constexpr const char* kFireDelayKey = "qzTarnwickPlayerGunFireDelay";
constexpr const char* kPowerKey = "qzTarnwickPlayerGunPower";
constexpr const char* kProjectileIdKey = "qzTarnwickPlayerProjectileID";
// The gun picked in the shop. "qzTarnwickPlayerID" cannot say it: every level's random gun is
// saved there too.
constexpr const char* kShopGunKey = "qzTarnwickShopGunID";

// Activations of the level's power with room kept for their ending handlers: a full bar takes
// several kills, and the bot fills it at most eight times in the longest levels.
constexpr std::size_t kActivationsKept = 32;

RopeGun* gunOf(GunMovement* rig) {
    return rig ? rig->gameObject()->getComponentInChildren<RopeGun>(true) : nullptr;
}
} // namespace

void PlayerManager::awake() {
    Instance = this;
    // A catalogue assigned in the scene wins; otherwise the one on this same object is used, if
    // there is one.
    if (!gunData) gunData = gameObject()->getComponent<GX_GunData>();
}

void PlayerManager::start() {
    if (GX_LevelInfo* info = GX_LevelInfo::instance.get(); info && info->startPoint)
        transform()->setPosition(info->startPoint->position());
    Init();
}

void PlayerManager::Init() {
    // GunsSetup appends to guns, so it must run before anything below that uses the list's size or
    // a gun id.
    if (gunData) gunData->GunsSetup();
    else if (guns.empty()) log::warningOn(gameObject(), "the loadout has no gun catalogue (GX_GunData) and no rig");
    // Defaults for a new player: gun 0 and colour 0 owned, level 1. They come before the load
    // because a saved map replaces the whole map, while a value that fails to load leaves its
    // default.
    PlayerGuns[0] = true;
    ProjectileId = 0;
    PlayerLevel = 1;
    PlayerProjectiles[0] = true;
    readSavedLoadout();
    unownedGuns_.clear();
    // Map entries are made now for every gun not yet listed, to be moved over by AddMoreGun
    // without allocating. With 4 guns and entries for 0 and 2, entries 1 and 3 are made.
    for (int id = 0; id < static_cast<int>(guns.size()); ++id)
        if (!PlayerGuns.contains(id)) unownedGuns_.emplace(id, false);
    unownedProjectiles_.clear();
    if (const GameManager* gm = GameManager::instance.get())
        for (int id = 0; id < static_cast<int>(gm->AllColor.size()); ++id)
            if (!PlayerProjectiles.contains(id)) unownedProjectiles_.emplace(id, false);
    if (const int chosen = chosenGun(); chosen >= 0) {
        // The player's pick from the shop beats the level's random gun.
        ChangePlayerGun(chosen);
        // The rope is added after the switch, since gunOf looks below whichever rig is now
        // current. SelectSuperPower also reads the current rig, so it comes last.
        if (RopeGun* gun = gunOf(GetCurrentGun())) gun->AddRope();
        SelectSuperPower();
    } else {
        TakeRandomGun();
    }
    if (GameManager* gm = GameManager::instance.get()) gm->UpdateColor(PlayerProjectiles);
    if (UiManager* menu = UiManager::instance.get()) menu->CheckCartChance();
}

void PlayerManager::readSavedLoadout() {
    SaveStore& store = SaveStore::instance();
    if (!store.fileExists()) return;
    // Each value is loaded on its own, so one that is missing or unreadable does not hold back the
    // others.
    if (auto v = store.loadIntBoolMap(kGunsKey); v.ok()) PlayerGuns = v.value;
    if (auto v = store.loadIntBoolMap(kProjectilesKey); v.ok()) PlayerProjectiles = v.value;
    if (auto v = store.loadInt(kLevelKey); v.ok()) PlayerLevel = v.value;
    if (auto v = store.loadFloat(kFireDelayKey); v.ok()) GunFireDelay = v.value;
    if (auto v = store.loadFloat(kPowerKey); v.ok()) GunPower = v.value;
    if (auto v = store.loadInt(kProjectileIdKey); v.ok()) ProjectileId = v.value;
}

void PlayerManager::TakeRandomGun() {
    if (guns.empty()) return;
    // Draws from every rig, owned or not. ChangePlayerGun then saves the id under the general
    // player key, but the shop's pick is untouched.
    gunID = Random::range(0, static_cast<int>(guns.size()));
    ChangePlayerGun(gunID);
    if (RopeGun* gun = gunOf(GetCurrentGun())) gun->AddRope();
    SelectSuperPower();
}

void PlayerManager::TakeRandomGun(GunType type) {
    std::vector<int> ids;
    // Collects catalogue ids rather than rigs, because selectGun works by id. If guns 0 and 2 are
    // of the wanted type, ids is {0, 2}, and drawing place 1 gives gun 2.
    for (int id = 0; id < static_cast<int>(guns.size()); ++id)
        if (const GunMovement* rig = guns[static_cast<std::size_t>(id)].get(); rig && rig->type == type) ids.push_back(id);
    // No rig of that type: there is nothing to swap to, so the current gun stays.
    if (ids.empty()) return;
    gunID = ids[static_cast<std::size_t>(Random::range(0, static_cast<int>(ids.size())))];
    ChangePlayerGun(gunID);
    if (RopeGun* gun = gunOf(GetCurrentGun())) gun->AddRope();
    SelectSuperPower();
}

void PlayerManager::selectGun(int id, bool save) {
    // An id outside the list changes nothing: the current gun stays and nothing is saved.
    if (id < 0 || id >= static_cast<int>(guns.size())) return;
    gunID = id;
    // All rigs go off before one goes on, so at most one is active. Switching the chosen one on
    // again also lets its onEnable make it GunMovement::instance.
    for (auto& rig : guns)
        if (rig) rig->gameObject()->setActive(false);
    if (save) SaveStore::instance().save(save_key::PlayerId, gunID);
    GunMovement* rig = guns[static_cast<std::size_t>(gunID)].get();
    if (!rig) return;
    rig->gameObject()->setActive(true);
    if (GX_CameraManager* cams = GX_CameraManager::instance.get())
        cams->SetVirtualCameraInfo(rig->transform(), rig->transform());
    // The menu holds its own references to the rig and its gun, so they must be renewed at every
    // switch or it would go on addressing the previous rig.
    if (UiManager* menu = UiManager::instance.get()) {
        menu->playerMovement = rig;
        menu->_ropeGun = gunOf(rig);
    }
}

void PlayerManager::ChangePlayerGun(int GunID) { selectGun(GunID, true); }
void PlayerManager::ChoosePlayerGun(int GunID) {
    // Checked here as well because selectGun rejects a bad id silently, and the save below would
    // still record it as the shop pick.
    if (GunID < 0 || GunID >= static_cast<int>(guns.size())) return;
    ChangePlayerGun(GunID);
    SaveStore::instance().save(kShopGunKey, GunID);
}

// The shop pick, or -1 when there is no save, no pick, an id past the present catalogue, or a gun
// not owned. It depends on guns and PlayerGuns, so Init calls it after both are filled.
int PlayerManager::chosenGun() const {
    SaveStore& store = SaveStore::instance();
    if (!store.fileExists()) return -1;
    const int id = store.loadInt(kShopGunKey).valueOr(-1);
    if (id < 0 || id >= static_cast<int>(guns.size()) || !HasThisGun(id)) return -1;
    return id;
}

// Switches the rig for this session only; the saved gun id stays as it was.
void PlayerManager::JustSelectGun(int GunID) { selectGun(GunID, false); }

GunMovement* PlayerManager::GetCurrentGun() const {
    // Also covers an empty loadout, where no id is in range.
    if (gunID < 0 || gunID >= static_cast<int>(guns.size())) return nullptr;
    return guns[static_cast<std::size_t>(gunID)].get();
}

GameObject* PlayerManager::GetPlayer() const {
    GunMovement* rig = GetCurrentGun();
    return rig ? rig->gameObject() : nullptr;
}

void PlayerManager::SelectSuperPower() {
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    // A level marked for random powers draws from this manager's own list; otherwise the current
    // rig's list is used. If the list consulted is empty, the earlier selection stays.
    if (info && info->randomSuperPower) {
        if (!superPowers.empty())
            selectedSuperPower = superPowers[static_cast<std::size_t>(Random::range(0, static_cast<int>(superPowers.size())))];
    } else {
        const GunMovement* rig = GetCurrentGun();
        if (rig && !rig->superPowers.empty())
            selectedSuperPower =
                rig->superPowers[static_cast<std::size_t>(Random::range(0, static_cast<int>(rig->superPowers.size())))];
    }
    // Each activation in play subscribes one more ending handler: their room is made now.
    if (BaseSuperPower* power = selectedSuperPower.get()) power->OnDeActivate.reserve(kActivationsKept);
}

void PlayerManager::ActivateRandomSuperPower() {
    // Nothing is drawn here: the power was chosen by SelectSuperPower, so repeated activations use
    // the same one until the gun is chosen anew.
    BaseSuperPower* power = selectedSuperPower.get();
    if (!power) return;
    anySuperPowerActivated = true;
    power->Activate(GetCurrentGun());
    // Every activation adds a handler (the room for them was made when the power was chosen).
    power->OnDeActivate.subscribe([self = Ref<PlayerManager>(this)] {
        if (self) self->anySuperPowerActivated = false;
    });
}

void PlayerManager::AddMoreGun(int GunId) {
    // A gun claimed at a level's end takes its entry from those made as the level loaded.
    if (!PlayerGuns.contains(GunId))
        if (auto entry = unownedGuns_.extract(GunId)) PlayerGuns.insert(std::move(entry));
    PlayerGuns[GunId] = true;
    SaveStore::instance().save(kGunsKey, PlayerGuns);
}

void PlayerManager::AddMoreProjectile(int pID) {
    // A rope colour bought in the shop takes its entry from those made as the level loaded.
    if (!PlayerProjectiles.contains(pID))
        if (auto entry = unownedProjectiles_.extract(pID)) PlayerProjectiles.insert(std::move(entry));
    PlayerProjectiles[pID] = true;
    SaveStore::instance().save(kProjectilesKey, PlayerProjectiles);
    // Passes on the updated ownership at once, as Init does after loading.
    if (GameManager* gm = GameManager::instance.get()) gm->UpdateColor(PlayerProjectiles);
}

bool PlayerManager::HasThisGun(int id) const {
    auto it = PlayerGuns.find(id);
    // An entry alone is not ownership; its value must be true. Using find also keeps a query from
    // adding an entry.
    return it != PlayerGuns.end() && it->second;
}

void PlayerManager::SelectRope(int pID, bool save) {
    ProjectileId = pID;
    if (save) SaveStore::instance().save(kProjectileIdKey, pID);
}

void PlayerManager::UpgradeGun() {
    SaveStore& store = SaveStore::instance();
    bool changed = false;
    // Power and fire delay have separate limits, so one can go on improving after the other has
    // stopped.
    if (GunPower <= kMaxPower) {
        GunPower += kPowerStep;
        store.save(kPowerKey, GunPower);
        changed = true;
    }
    if (GunFireDelay >= kMinDelay) {
        GunFireDelay -= kDelayStep;
        store.save(kFireDelayKey, GunFireDelay);
        changed = true;
    }
    // One call raises the level by 1 even when both values changed, and not at all when neither
    // did.
    if (changed) {
        PlayerLevel += 1;
        store.save(kLevelKey, PlayerLevel);
    }
}

RR_REGISTER_COMPONENT(PlayerManager, t) {
    t.field("gunMode", &PlayerManager::gunMode);
    t.field("gunData", &PlayerManager::gunData);
    t.field("superPowers", &PlayerManager::superPowers);
    t.field("guns", &PlayerManager::guns);
    // The scene's value is only a starting point: a saved fire delay replaces it during Init.
    t.field("GunFireDelay", &PlayerManager::GunFireDelay);
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    t.action("TakeRandomGun", static_cast<void (PlayerManager::*)()>(&PlayerManager::TakeRandomGun));
    t.action("ChangePlayerGun", &PlayerManager::ChangePlayerGun);
    t.action("ChoosePlayerGun", &PlayerManager::ChoosePlayerGun);
    t.action("UpgradeGun", &PlayerManager::UpgradeGun);
}

} // namespace rr
