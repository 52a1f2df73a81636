/*
 * Offers three prizes and raffles off one. CheckVisibale comes first: it collects guns and super
 * powers into items, refuses if there are too few, and draws the offer into selectItems, whose
 * order follows the frames on screen. The pick button then starts PickRandomIE, which chooses the
 * winning slot before any animation, runs a highlight over the frames and passes the winner's key
 * to givePrize. That key is the only link between an offered item and the gun or power handed out,
 * so the code that builds keys and the code that reads them must agree.
 */
#include "menus/RandomGunManager.h"

#include "level/GX_LevelInfo.h"
#include "level/GameManager.h"
#include "menus/UiManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/AudioManager.h"
#include "services/GameConstants.h"
#include "services/VibrationManager.h"
#include "weapon/GX_GunData.h"
#include "weapon/GX_SuperPowerData.h"
#include "weapon/GunMovement.h"
#include "weapon/PlayerManager.h"

namespace rr {

namespace {
constexpr int kSoundReward = 24;
constexpr int kSoundTick = 33;
constexpr int kLight = 0;
constexpr int kStrong = 2;
// One id per frame for the idle pulse started in awake, so PickRandomIE can end exactly those
// pulses.
constexpr int kFrameIds[RandomGunManager::kSlots] = {tween_id::RandomItemFrame0, tween_id::RandomItemFrame1,
                                                     tween_id::RandomItemFrame2};
constexpr float kTick = 0.1f;

void playSound(int id) {
    if (AudioManager::instance) AudioManager::instance->Play(id);
}
void vibrate(int level) {
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(level);
}
// AddSuperPower builds keys from these names and givePrize searches for them, so both sides must
// keep using this function. A name must not contain the gun key, or the prize would be taken for a
// gun.
const char* powerName(SuperPower::ExtraPowers p) {
    switch (p) {
    case SuperPower::ExtraPowers::None: return "None";
    case SuperPower::ExtraPowers::Default: return "Default";
    case SuperPower::ExtraPowers::TripleShot: return "TripleShot";
    }
    return "None";
}
GX_SuperPowerData* powerData() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->_SuperPowerData.get() : nullptr;
}
} // namespace

void RandomGunManager::awake() {
    Instance = this;
    items.clear();
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    ShopPrnt = info && info->shop3DItems ? info->shop3DItems->transform() : nullptr;
    Transform* holder = ShopPrnt ? ShopPrnt->getChild(kKingHolderChild) : nullptr;
    KingGm = holder ? holder->getChild(kKingChild) : nullptr;
    if (!KingGm) log::warningOn(gameObject(), "no king (shop3DItems' child {}'s child {})", kKingHolderChild, kKingChild);
    for (int s = 0; s < kSlots; ++s)
        if (Transform* f = frame(s)) tween::scale(f, 0.9f, 1.0f).setLoops(-1, LoopType::Yoyo).setId(kFrameIds[s]);
}

void RandomGunManager::onDestroy() {
    if (Instance == Ref<RandomGunManager>(this)) Instance.reset();
}

// The king and the logo trade places with the panel's visibility. onDisable reverses both, which
// is why OnCloseClick only has to deactivate the object.
void RandomGunManager::onEnable() {
    if (KingGm) KingGm->gameObject()->setActive(true);
    if (LOGO) LOGO->setActive(false);
}

void RandomGunManager::onDisable() {
    if (KingGm) KingGm->gameObject()->setActive(false);
    if (LOGO) LOGO->setActive(true);
}

void RandomGunManager::start() { playSound(kSoundTick); }

// Gives null for a slot out of range or an empty border, so callers test the result instead of the
// index.
Transform* RandomGunManager::frame(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(RndItemBorder.size()) || !RndItemBorder[static_cast<std::size_t>(slot)])
        return nullptr;
    return RndItemBorder[static_cast<std::size_t>(slot)]->transform();
}

// Returns whether the panel has enough to offer. Two guns and one power make three entries and
// pass; with only two entries nothing is drawn and the exit button is not scheduled.
bool RandomGunManager::CheckVisibale() {
    AddGun(1);
    AddSuperPower(1);
    if (static_cast<int>(items.size()) < kSlots) return false;
    WeightCalculation();
    invoke(&RandomGunManager::DelayExitBtn, 1.0f);
    return true;
}

bool RandomGunManager::hasKey(const std::string& key) const {
    for (const Entry& e : items)
        if (e.first == key) return true;
    return false;
}

// Each new entry also puts one number into indexArray; WeightCalculation draws from those numbers
// and uses them as positions in items.
void RandomGunManager::add(const std::string& key, const SpriteRef& sprite) {
    items.emplace_back(key, sprite);
    indexArray.push_back(savedIndex++);
}

void RandomGunManager::AddGun(int factor) {
    const PlayerManager* loadout = PlayerManager::Instance.get();
    if (!loadout) return;
    for (int r = 0; r < factor; ++r) {
        for (std::size_t k = 0; k < loadout->guns.size(); ++k) {
            const GunMovement* rig = loadout->guns[k].get();
            if (!rig || !rig->sprite || !rig->inRandomPanel) continue;
            // Never owned at all: an entry saying false still counts as once owned.
            if (loadout->PlayerGuns.count(static_cast<int>(k))) continue;
            // The pass number keeps keys of different passes apart: a rig named "Gun-3" gives
            // "Gun-3-0", and a factor of 2 would add "Gun-3-1", a second chance for the same gun.
            // Within a pass, hasKey drops repeats.
            const std::string key = rig->gameObject()->name + "-" + std::to_string(r);
            if (!hasKey(key)) add(key, rig->sprite);
        }
    }
}

void RandomGunManager::AddSuperPower(int factor) {
    const GX_SuperPowerData* data = powerData();
    if (!data) return;
    for (int r = 0; r < factor; ++r) {
        for (const SuperPower& p : data->superPowers) {
            // None and Default are not prizes, even when flagged for the panel.
            if (!p.inRandomPanel || p.type == SuperPower::ExtraPowers::None || p.type == SuperPower::ExtraPowers::Default)
                continue;
            const std::string key = std::string(powerName(p.type)) + "-" + std::to_string(r);
            if (!hasKey(key)) add(key, p.sprite);
        }
    }
}

// Draws without replacement, so an entry cannot fill two slots. From {0, 1, 2, 3}, pick 2 takes
// index 2 and leaves {0, 1, 3} for the next slot. Despite the name, no weights are involved.
void RandomGunManager::WeightCalculation() {
    selectItems.clear();
    for (int slot = 0; slot < kSlots && !indexArray.empty(); ++slot) {
        const int pick = Random::range(0, static_cast<int>(indexArray.size()));
        const int at = indexArray[static_cast<std::size_t>(pick)];
        indexArray.erase(indexArray.begin() + pick);
        if (at < 0 || at >= static_cast<int>(items.size())) continue;
        const Entry& e = items[static_cast<std::size_t>(at)];
        if (slot < static_cast<int>(RndItemImageUI.size()) && RndItemImageUI[static_cast<std::size_t>(slot)])
            RndItemImageUI[static_cast<std::size_t>(slot)]->sprite = e.second;
        selectItems.push_back(e);
    }
}

void RandomGunManager::DelayExitBtn() {
    Transform* exit = exitBtn.get();
    if (!exit) return;
    exit->gameObject()->setActive(true);
    TweenSequence seq = tween::sequence(exit->gameObject());
    seq.append(tween::scale(exit, 1.0f, 0.1f).setEase(Ease::Linear));
    // This loop never ends, so it has to be the last part of the sequence. The button first pops
    // to full size, then breathes between 1 and 0.92.
    seq.append(tween::scale(exit, 0.92f, 1.5f).setLoops(-1, LoopType::Yoyo));
}

void RandomGunManager::OnPickRandomClick() {
    // The menu is blocked and the button disabled before the raffle starts, so a second press
    // cannot start another one alongside it. OnCloseClick lifts the block.
    if (UiManager* menu = UiManager::instance.get()) menu->BlockUiPanel(true);
    if (rndBtn) rndBtn->interactable = false;
    startSequence(PickRandomIE());
}

Sequence RandomGunManager::PickRandomIE() {
    const int win = Random::range(0, kSlots);
    // The upper bound is exclusive: one to three laps, just as win is a valid slot index.
    const int laps = Random::range(1, 4);
    const int ticks = TickCount(win, laps);
    // The idle pulses must end first, or they would drive the same scale as the tick animation.
    for (int id : kFrameIds) tween::kill(id, false);
    for (int i = 0; i < ticks; ++i) {
        // The highlight goes round by i % kSlots. Each dip takes 0.2 s but ticks come every 0.1 s,
        // so one frame is still growing back as the next shrinks; with three frames, a frame is at
        // rest again before its next turn 0.3 s later.
        if (Transform* f = frame(i % kSlots)) tween::scale(f, 0.7f, 0.1f).setLoops(2, LoopType::Yoyo);
        playSound(kSoundTick);
        vibrate(kLight);
        co_await wait(kTick);
    }
    lastWin = win;
    // Land on the winner: it bounces and glows, the others shrink away, it slides to the middle.
    if (Transform* f = frame(win)) {
        // Indexing without a range test is fine here because frame(win) has just returned non-null
        // for this slot.
        if (Image* img = RndItemBorder[static_cast<std::size_t>(win)].get(); img && SelectedRndSprite)
            img->sprite = SelectedRndSprite;
        TweenSequence bounce = tween::sequence(f->gameObject());
        bounce.append(tween::scale(f, 0.7f, 0.1f).setLoops(2, LoopType::Yoyo));
        bounce.append(tween::scale(f, 0.9f, 1.0f).setLoops(-1, LoopType::Yoyo));
    }
    playSound(kSoundReward);
    vibrate(kStrong);
    for (int s = 0; s < kSlots; ++s)
        if (s != win)
            if (Transform* f = frame(s)) tween::scale(f, 0.0f, 0.1f).setEase(Ease::InElastic);
    // Slot 1 is the middle frame. When it is the winner, the move has no distance to cover but
    // still completes after 0.5 s and starts the final pulse.
    if (Transform* f = frame(win); f && frame(1)) {
        // A Ref rather than the raw pointer, so the callback can tell if the frame was destroyed
        // during the slide.
        Ref<Transform> moved = f;
        tween::move(f, frame(1)->position(), 0.5f).setEase(Ease::Linear).onComplete([moved] {
            if (!moved) return;
            tween::kill(moved.get(), false);
            tween::scale(moved.get(), 0.9f, 0.2f).setLoops(-1, LoopType::Yoyo);
        });
    }
    // Slots and selectItems share their order, so the winning slot's number finds its key. The
    // prize is given only now, after the ticks, not at the click.
    if (win < static_cast<int>(selectItems.size())) givePrize(selectItems[static_cast<std::size_t>(win)].first);
    Fire();
    // The slide takes 0.5 s of this second, which leaves about half a second to see the winner in
    // place.
    invoke(&RandomGunManager::OnCloseClick, 1.0f);
}

// The key's text decides the kind of prize. With the fallback "Gun-", the key "Gun-3-0" goes to
// the gun search, while "TripleShot-0" falls through to the super powers. A key that matches
// nothing is logged and gives no prize.
void RandomGunManager::givePrize(const std::string& key) {
    PlayerManager* loadout = PlayerManager::Instance.get();
    const std::string gunKey = loadout && loadout->gunData ? loadout->gunData->gunKey : "Gun-";
    if (key.find(gunKey) != std::string::npos) {
        bool given = false;
        if (loadout)
            for (std::size_t k = 0; k < loadout->guns.size(); ++k) {
                const GunMovement* rig = loadout->guns[k].get();
                // The key is the rig's name, "-" and the pass: match the whole name, so that
                // "Gun-1" does not take "Gun-10-0".
                if (rig && key.rfind(rig->gameObject()->name + "-", 0) == 0) {
                    loadout->JustSelectGun(static_cast<int>(k));
                    given = true;
                }
            }
        if (!given) log::warning("random item panel: no rig for the prize \"{}\"", key);
        return;
    }
    GX_SuperPowerData* data = powerData();
    if (!data) return;
    for (const SuperPower& p : data->superPowers) {
        // Relies on the enum's order: values below TripleShot are not prizes. The panel flag is
        // tested as in AddSuperPower, so only powers that could be offered can be matched.
        if (p.type < SuperPower::ExtraPowers::TripleShot || !p.inRandomPanel) continue;
        if (key.find(powerName(p.type)) == std::string::npos) continue;
        data->unlockedExtraPower = p.type;
        if (UiManager* menu = UiManager::instance.get()) menu->OnSpecialPowerClick();
        return;
    }
    log::warning("random item panel: no super power for the prize \"{}\"", key);
}

void RandomGunManager::Fire() {
    // The child count is tested first because a random pick needs at least one effect to choose
    // from.
    if (Transform* effects = ShopPrnt ? ShopPrnt->getChild(kCelebrationsChild) : nullptr; effects && effects->childCount() > 0)
        effects->getChild(Random::range(0, effects->childCount()))->gameObject()->setActive(true);
    // One of two celebration animations, chosen at random by the trigger "1" or "2".
    if (KingGm)
        if (Animator* a = KingGm->gameObject()->getComponentInChildren<Animator>(true))
            a->setTrigger(Random::range(0, 2) == 0 ? "1" : "2");
}

// Reached from the scheduled call after a raffle or as a scene action, so it lifts the menu block
// in either case.
void RandomGunManager::OnCloseClick() {
    if (UiManager* menu = UiManager::instance.get()) menu->BlockUiPanel(false);
    gameObject()->setActive(false);
}

// RndItemImageUI and RndItemBorder are matched by position: element i of each belongs to slot i,
// so the scene must list them in the same order.
RR_REGISTER_COMPONENT(RandomGunManager, t) {
    t.field("RndItemImageUI", &RandomGunManager::RndItemImageUI);
    t.field("RndItemBorder", &RandomGunManager::RndItemBorder);
    t.field("SelectedRndSprite", &RandomGunManager::SelectedRndSprite);
    t.field("rndBtn", &RandomGunManager::rndBtn);
    t.field("exitBtn", &RandomGunManager::exitBtn);
    t.field("LOGO", &RandomGunManager::LOGO);
    t.action("OnPickRandomClick", &RandomGunManager::OnPickRandomClick);
    t.action("OnCloseClick", &RandomGunManager::OnCloseClick);
}

} // namespace rr
