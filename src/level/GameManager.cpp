/*
 * Keeps the running state of a level: which stops still hold enemies, how many enemies are down,
 * how full the super power bar is and whether the level is lost. InitEnFloor has to build the
 * floor tables before InitDic can register an enemy at a stop; AutoRunThis takes one off again and
 * frees the stop at zero. KillOneEnemy counts a kill and passes it to PowerUp, which hands on to
 * CheckPower. The bar's value lives in _SuperPowerData and PowerBar only shows it, so a change to
 * the first has to be carried over to the second.
 */
#include "level/GameManager.h"

#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Selectable.h"
#include "services/AudioManager.h"
#include "services/GX_ObjectPooler.h"
#include "weapon/BaseSuperPower.h"
#include "weapon/GX_SuperPowerData.h"
#include "weapon/GunMovement.h"
#include "weapon/PlayerManager.h"
#include "services/GameConstants.h"

#include <algorithm>

namespace rr {

namespace {
// Top of the bar in points: CheckPower caps the stored value here and LoadPower clamps a saved one
// to it.
constexpr int kFullBar = 20;
// LoadPower, SavePower and TakeSpecialPower share this key; with another text, bars saved earlier
// would no longer be found.
constexpr const char* kPowerLeftKey = "qzTarnwickPowerLeft";
} // namespace

void GameManager::awake() { instance = this; }

void GameManager::start() {
    if (_SuperPowerData) _SuperPowerData->defualtPower = false;
    EnemyDown = 0;
    startGame = false;
}

// Unlike start, this leaves startGame alone. Neither of them touches the floor tables.
void GameManager::Init() {
    if (_SuperPowerData) _SuperPowerData->defualtPower = false;
    EnemyDown = 0;
}

void GameManager::onApplicationQuit() { SaveStore::instance().save(save_key::DoubleLose, 0); }

// --- Floor occupancy ---

void GameManager::InitEnFloor(int len) {
    // Only the first call builds the tables; a repeat would wipe the enemies InitDic has
    // registered since. With len 3, stops 0 to 2 begin empty and free to leave; a negative len
    // gives no stops.
    if (InitFloor) return;
    InitFloor = true;
    for (int stop = 0; stop < len; ++stop) EnemyOnFloor[stop] = 0;
    MoveOnNext.assign(static_cast<std::size_t>(std::max(0, len)), true);
}

void GameManager::InitDic(int _indexPos) {
    // MoveOnNext sets the bounds for both tables, so every index is refused until InitEnFloor has
    // run.
    if (_indexPos < 0 || _indexPos >= static_cast<int>(MoveOnNext.size())) return;
    EnemyOnFloor[_indexPos] += 1;
    MoveOnNext[static_cast<std::size_t>(_indexPos)] = false;
}

void GameManager::AutoRunThis(int _posIndex) {
    if (_posIndex < 0 || _posIndex >= static_cast<int>(MoveOnNext.size())) return;
    // A reference into the map, so the decrement below is stored. With two enemies at a stop the
    // count goes 2, 1, 0: the first call returns early, the second frees the stop and tells the
    // rig.
    int& count = EnemyOnFloor[_posIndex];
    count -= 1;
    if (count != 0) return;
    MoveOnNext[static_cast<std::size_t>(_posIndex)] = true;
    if (playerMovement) playerMovement->CheckAutoRun(_posIndex);
}

// --- Kills and the power bar ---

void GameManager::KillOneEnemy(int _enemID) {
    EnemyDown = static_cast<std::uint16_t>(EnemyDown + 1);
    // Tests for equality, so TotalEnemy must be set before the last kill is counted. The points
    // for that kill are still given below.
    if (TotalEnemy == static_cast<int>(EnemyDown) && playerMovement) playerMovement->Finish = true;
    PowerUp(_enemID);
}

void GameManager::tweenBarTo(int value) {
    Slider* bar = PowerBar.get();
    if (!bar) return;
    // Starts from the value the bar shows at the moment, so it glides to the new one in 0.1 s
    // instead of jumping.
    tween::to<float>(bar, [bar] { return bar->value(); }, [bar](float v) { bar->setValue(v); }, static_cast<float>(value), 0.1f);
}

void GameManager::pulseBar() {
    Slider* bar = PowerBar.get();
    if (!bar) return;
    // Two yoyo loops are one trip up to 1.1 and one back, so the bar ends at the scale it started
    // from.
    tween::scale(bar->transform(), Vec3(1.1f), 0.1f).setLoops(2, LoopType::Yoyo).setEase(Ease::InOutExpo);
}

void GameManager::PowerUp(int _enemID) {
    // Kills made while a super power is active earn no points.
    if (PlayerManager::Instance && PlayerManager::Instance->anySuperPowerActivated) return;
    if (!_SuperPowerData) return;
    // The first kind with this id gives its points; an unknown id adds nothing. From 18, a kind
    // worth 5 gives 23, which CheckPower then cuts back to 20.
    for (const auto& kind : _enemyData) {
        if (kind && kind->EnemyID == _enemID) {
            _SuperPowerData->powerLeft += kind->Point;
            break;
        }
    }
    tweenBarTo(_SuperPowerData->powerLeft);
    CheckPower();
}

void GameManager::CheckPower() {
    if (!_SuperPowerData || _SuperPowerData->powerLeft < kFullBar) return;
    if (UiManager::instance) UiManager::instance->HasPower();
    // Points above the full bar are dropped, so one use can never draw on more than 20.
    _SuperPowerData->powerLeft = kFullBar;
    pulseBar();
    AudioManager::PlayOnLevel(sound_id::PowerReady);
}

void GameManager::PowerUse() {
    GX_SuperPowerData* data = _SuperPowerData.get();
    if (!data) return;
    PlayerManager* loadout = PlayerManager::Instance.get();
    // With no player manager or no selected super power the use costs nothing.
    const int cost = (loadout && loadout->selectedSuperPower) ? loadout->selectedSuperPower->PowerUseValue() : 0;
    data->powerLeft -= cost;
    if (loadout) loadout->GunFireDelay = 0.01f;
    tweenBarTo(data->powerLeft);
    // While points remain, the current super power stays. From 20, a cost of 8 leaves 12 and
    // returns here; a cost of 20 leaves 0 and goes on to the reset.
    if (data->powerLeft > 0) return;
    data->powerLeft = 0;
    data->defualtPower = false;
    data->extraPower = false;
    data->currentExtraPower = SuperPower::ExtraPowers::None;
    // Without a Default entry the current super power is kept, and its sprite is the one shown
    // below.
    if (const SuperPower* def = data->GetSuperPower(SuperPower::ExtraPowers::Default)) data->currentSuperPower = *def;
    if (UiManager::instance) UiManager::instance->ChangePowerSprite(data->currentSuperPower.sprite);
}

void GameManager::LoadPower() {
    SaveStore& store = SaveStore::instance();
    // With no save file, no stored key or no power data, the bar stays as it is.
    if (!store.fileExists() || !store.keyExists(kPowerLeftKey) || !_SuperPowerData) return;
    const auto saved = store.loadInt(kPowerLeftKey);
    if (!saved.ok()) return;
    // A hand-edited or foreign save may hold anything; the bar only knows 0 to 20.
    const int value = std::clamp(saved.value, 0, kFullBar);
    _SuperPowerData->powerLeft = value;
    tweenBarTo(value);
    // A saved 20 has to announce itself again, since the menu knows nothing of the earlier
    // session's full bar.
    CheckPower();
}

void GameManager::SavePower() {
    if (_SuperPowerData) SaveStore::instance().save(kPowerLeftKey, _SuperPowerData->powerLeft);
}

// Fills the bar in one step, with no tween and no sound. The save is written as well, so a later
// LoadPower reads 20 and not an older value.
void GameManager::TakeSpecialPower() {
    SaveStore::instance().save(kPowerLeftKey, kFullBar);
    if (_SuperPowerData) _SuperPowerData->powerLeft = kFullBar;
    if (PowerBar) PowerBar->setValue(static_cast<float>(kFullBar));
    HasExpPower = true;
    if (UiManager::instance) UiManager::instance->HasPower();
    pulseBar();
    if (_SuperPowerData && _SuperPowerData->unlockedExtraPower == SuperPower::ExtraPowers::TripleShot &&
        UiManager::instance)
        UiManager::instance->ChangePowerSprite(_SuperPowerData->GetPowerSprit(SuperPower::ExtraPowers::TripleShot));
}

// --- Lose ---

void GameManager::LoseGame() {
    // Several enemies may reach the rig; only the first loss plays the sound and ends the level.
    if (loseGame) return;
    // A finished level is final: an enemy reaching the rig after the win loses nothing.
    if (UiManager::instance && UiManager::instance->FinishGame) return;
    AudioManager::PlayOnLevel(sound_id::LevelLost);
    loseGame = true;
    if (UiManager::instance) UiManager::instance->LevelFinish(2);
}

// --- Effects ---

void GameManager::HitDeadPrt(Transform* hitPoint, int /*id*/, Color /*c*/, bool skeleton) {
    if (!skeleton || !GX_ObjectPooler::Instance) return;
    GameObject* fx = GX_ObjectPooler::Instance->GetObject(ObjectPoolerInfo::ObjectType::SkeletonHit_Particle);
    if (!fx || !hitPoint) return;
    // Placed before it is switched on, so the effect does not show at the spot of its last use.
    // The half turn about the y axis makes it face back along the hit point's direction.
    fx->transform()->setPositionAndRotation(hitPoint->position(), hitPoint->rotation() * math::euler(0, 180, 0));
    fx->setActive(true);
}

void GameManager::BarrelEXP(Transform* t, bool Pro) {
    if (!t || !GX_ObjectPooler::Instance) return;
    GameObject* fx = GX_ObjectPooler::Instance->GetObject(Pro ? ObjectPoolerInfo::ObjectType::Explosion_Particle_pro
                                                              : ObjectPoolerInfo::ObjectType::Explosion_Particle);
    if (!fx) return;
    fx->transform()->setPosition(t->position());
    fx->setActive(true);
}

void GameManager::UpdateColor(const IntBoolMap& _projectiles) {
    RopeColors.clear();
    // Goes through the ids in ascending order, so RopeColors follows id order. With 0 and 2 owned
    // and 3 stored as false, it holds AllColor[0] and AllColor[2]; an id beyond the table adds no
    // colour.
    for (int id = 0; id <= 7; ++id) {
        auto it = _projectiles.find(id);
        if (it == _projectiles.end() || !it->second) continue;
        if (id < static_cast<int>(AllColor.size())) RopeColors.push_back(AllColor[static_cast<std::size_t>(id)]);
    }
}

void GameManager::Upgrade(float /*_newPower*/) {}

// The quoted names are the ones level data uses, so they must stay the same even if a member is
// renamed.
RR_REGISTER_COMPONENT(GameManager, t) {
    t.field("_enemyData", &GameManager::_enemyData);
    t.field("AllColor", &GameManager::AllColor);
    t.field("_SuperPowerData", &GameManager::_SuperPowerData);
    t.field("PowerBar", &GameManager::PowerBar);
    // Normally set by the play button; development scenes start with the ragdolls running.
    t.field("enableARP", &GameManager::enableARP);
    // A tutorial step fills the bar so that the super power button it teaches does something.
    t.action("TakeSpecialPower", &GameManager::TakeSpecialPower);
}

} // namespace rr
