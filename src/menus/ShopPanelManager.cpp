/*
 * Fills one shop grid, guns or ropes by GunPanel, and handles its item clicks and the paid random
 * unlock. start creates the gun items and then Init collects the buttons, so an item's place in
 * the list serves as its gun or rope id. Ownership comes from the loadout, but clicks and
 * purchases judge an item by its lock badge's active flag. Choices go through ShopManager to the
 * loadout, and refreshSelection then reads the result back. A purchase blocks the menu, takes the
 * coins and starts a sequence that draws the item and lifts the block at its end.
 */
#include "menus/ShopPanelManager.h"

#include "menus/ShopManager.h"
#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTweens.h"
#include "services/AudioManager.h"
#include "services/GameConstants.h"
#include "services/VibrationManager.h"
#include "weapon/GunMovement.h"
#include "weapon/PlayerManager.h"

#include <string>

namespace rr {

namespace {
constexpr int kSoundUnlocked = 23;
constexpr int kSoundNoCoins = 25;
constexpr int kSoundSelect = 28;
constexpr int kSoundLocked = 29;
constexpr int kSoundAllOwned = 30;
constexpr int kSoundTick = 33;
constexpr int kMedium = 1;
constexpr int kStrong = 2;

const Color kGreen = Color::fromHex(0x45d16b);
const Color kRed = Color::fromHex(0xff3b3b);

void playSound(int id) {
    if (AudioManager::instance) AudioManager::instance->Play(id);
}
void vibrate(int level) {
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(level);
}
// Null goes in and comes out, which lets nested lookups such as the lock badge's be written
// without a check at each level.
Transform* childOf(Transform* t, int i) { return t ? t->getChild(i) : nullptr; }
} // namespace

// The order matters: Init collects the buttons found under ContentGM, so items created after it
// would get no id, listener or badge.
void ShopPanelManager::start() {
    CreateItems();
    Init();
}

// Makes one item per gun in the loadout, whatever GunPanel says, so a page with its items already
// placed should leave itemBlueprint unset. itemParent has to be ContentGM or lie below it, or Init
// will not find the new buttons.
void ShopPanelManager::CreateItems() {
    const PlayerManager* loadout = PlayerManager::Instance.get();
    if (!itemBlueprint || !loadout) return;
    Transform* parent = itemParent ? itemParent.get() : ContentGM.get();
    for (std::size_t i = 0; i < loadout->guns.size(); ++i) {
        const GunMovement* rig = loadout->guns[i].get();
        GameObject* item = instantiate(itemBlueprint, parent);
        if (!item) continue;
        item->name = "ITEM :: Gun-" + std::to_string(i + 1);
        // A gun slot without a rig still gets its item, with the blueprint's own pictures, so the
        // items after it keep the right ids.
        if (!rig) continue;
        if (Transform* icon = childOf(item->transform(), kItemIconChild))
            if (Image* img = icon->gameObject()->getComponent<Image>()) img->sprite = rig->sprite;
        if (Image* frame = item->getComponent<Image>()) frame->sprite = rig->isLegendary ? legendarySprite : commonSprite;
    }
}

// An id missing from the map counts as not owned. Without a loadout only item 0 is owned.
bool ShopPanelManager::owned(int k) const {
    const PlayerManager* loadout = PlayerManager::Instance.get();
    if (!loadout) return k == 0;
    const IntBoolMap& map = GunPanel ? loadout->PlayerGuns : loadout->PlayerProjectiles;
    auto it = map.find(k);
    return it != map.end() && it->second;
}

// Reads the badge's own active flag, not the loadout. An item without a badge, or an id out of
// range, counts as unlocked and can be clicked.
bool ShopPanelManager::locked(int k) const {
    if (k < 0 || k >= static_cast<int>(LockGm.size())) return false;
    const GameObject* badge = LockGm[static_cast<std::size_t>(k)].get();
    return badge && badge->activeSelf();
}

// Each grid has its own id, shared by the pulses of its items, so one kill call stops them all.
int ShopPanelManager::pulseId() const { return GunPanel ? tween_id::GunGridPulse : tween_id::RopeGridPulse; }

void ShopPanelManager::Init() {
    unlockBtn = childOf(transform(), kUnlockButtonChild);
    PanelItems.clear();
    if (Transform* content = ContentGM.get()) {
        std::vector<Button*> found;
        content->gameObject()->getComponentsInChildren(found, false);
        for (Button* b : found) PanelItems.emplace_back(b);
    } else {
        log::warningOn(gameObject(), "the shop grid has no content (ContentGM)");
    }
    const int n = static_cast<int>(PanelItems.size());
    LockGm.assign(static_cast<std::size_t>(n), Ref<GameObject>());
    LockID.assign(static_cast<std::size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        Button* item = PanelItems[static_cast<std::size_t>(k)].get();
        // Items start at scale 0 and stay invisible until startAnimDelay grows them.
        item->transform()->setLocalScale(Vec3(0));
        LockID[static_cast<std::size_t>(k)] = k;
        if (Transform* badge = childOf(childOf(item->transform(), kItemIconChild), 0))
            LockGm[static_cast<std::size_t>(k)] = badge->gameObject();
        else
            log::warningOn(item->gameObject(), "shop item {} has no lock badge (its child 0's child 0)", k);
        if (owned(k) && LockGm[static_cast<std::size_t>(k)]) LockGm[static_cast<std::size_t>(k)]->setActive(false);
        // k is captured by value, so each button keeps its own id. The Ref test covers a click
        // that arrives after the page is gone.
        item->onClick.addListener([self = Ref<ShopPanelManager>(this), k] {
            if (!self) return;
            if (self->GunPanel) self->OnGunItemClick(k);
            else self->OnProjecctileItemClick(k);
        });
    }
    refreshSelection();
    startSequence(startAnimDelay(GunPanel));
    // Cleared last, so that onEnable does not touch the items or start the animation before the
    // lists are filled.
    firstTime = false;
}

void ShopPanelManager::onEnable() {
    if (firstTime) return;
    // The pulses loop without end, so they are killed before the scale is set to 0; otherwise they
    // would go on writing the scale and fight the grow animation.
    tween::kill(tween_id::GunGridPulse, false);
    tween::kill(tween_id::RopeGridPulse, false);
    for (auto& item : PanelItems)
        if (item) item->transform()->setLocalScale(Vec3(0));
    refreshSelection();
    startSequence(startAnimDelay(GunPanel));
}

Sequence ShopPanelManager::startAnimDelay(bool gunPanel) {
    (void)gunPanel; // the page knows which grid it is
    co_await wait(0.1f);
    // Each item takes a random 0.1 to 0.2 s to grow, so the 0.4 s wait below lets all of them
    // reach full size before item 0's scale is read as the base for the pulse.
    for (auto& item : PanelItems)
        if (item) tween::scale(item->transform(), 1.0f, Random::range(0.1f, 0.2f)).setEase(Ease::Linear);
    co_await wait(0.4f);
    const int n = static_cast<int>(PanelItems.size());
    const float ySize = n > 0 && PanelItems[0] ? PanelItems[0]->transform()->localScale().y : 1.0f;
    for (int k = 0; k < n; ++k) {
        // This undoes an earlier shuffle.
        LockID[static_cast<std::size_t>(k)] = k;
        Button* item = PanelItems[static_cast<std::size_t>(k)].get();
        if (!item) continue;
        // The badges of owned items are hidden again on each opening, which covers items gained
        // since Init ran.
        if (Transform* badge = childOf(childOf(item->transform(), kItemIconChild), 0))
            LockGm[static_cast<std::size_t>(k)] = badge->gameObject();
        if (owned(k)) {
            if (LockGm[static_cast<std::size_t>(k)]) LockGm[static_cast<std::size_t>(k)]->setActive(false);
            startIdlePulse(k, ySize);
        }
    }
}

// With ySize 1 the item shrinks to 0.95 in one second, grows back and repeats until its id is
// killed. k must be a valid position in PanelItems.
void ShopPanelManager::startIdlePulse(int k, float ySize) {
    Button* item = PanelItems[static_cast<std::size_t>(k)].get();
    if (!item) return;
    tween::scale(item->transform(), ySize - 0.05f, 1.0f).setLoops(-1, LoopType::Yoyo).setEase(Ease::Linear).setId(pulseId());
}

// Marks the item the loadout reports as chosen, so it has to run after the choice is made. Without
// a loadout the chosen id is -1 and no item is marked.
void ShopPanelManager::refreshSelection() {
    const PlayerManager* loadout = PlayerManager::Instance.get();
    const int chosen = !loadout ? -1 : GunPanel ? loadout->gunID : loadout->ProjectileId;
    for (int k = 0; k < static_cast<int>(PanelItems.size()); ++k)
        if (Button* item = PanelItems[static_cast<std::size_t>(k)].get())
            if (Transform* mark = childOf(item->transform(), kItemSelectedChild)) mark->gameObject()->setActive(k == chosen);
}

void ShopPanelManager::OnGunItemClick(int GunID) {
    if (locked(GunID)) {
        playSound(kSoundLocked);
        // Two yoyo loops take the button down to 0.8 and back, pointing the player to the way to
        // get a locked gun.
        if (Transform* b = unlockBtn.get())
            tween::scale(b, 0.8f, 0.1f).setEase(Ease::InOutElastic).setLoops(2, LoopType::Yoyo);
        return;
    }
    playSound(kSoundSelect);
    if (ShopManager* shop = ShopManager::Instance.get()) shop->SelectGun(GunID);
    refreshSelection();
}

void ShopPanelManager::OnProjecctileItemClick(int pID) {
    if (locked(pID)) {
        playSound(kSoundLocked);
        return;
    }
    playSound(kSoundSelect);
    if (ShopManager* shop = ShopManager::Instance.get()) shop->SelectProjectile(pID);
    refreshSelection();
}

// The menu is blocked first so that a second press cannot start another purchase. The two paths
// that buy nothing lift the block here; the paying path leaves that to UnlockRandomItem.
void ShopPanelManager::OnUnlockBtnClick() {
    UiManager* menu = UiManager::instance.get();
    if (menu) menu->BlockUiPanel(true);
    bool anyLocked = false;
    for (int k = 0; k < static_cast<int>(LockGm.size()); ++k) anyLocked = anyLocked || locked(k);
    ShopManager* shop = ShopManager::Instance.get();
    Text* coinText = shop ? shop->CoinText.get() : nullptr;
    if (anyLocked) {
        const int coins = menu ? menu->coin : 0;
        // A missing menu is treated like too few coins. Having exactly the price is enough: with
        // CoinNeed 100, 100 coins pass and leave 0.
        if (!menu || coins < CoinNeed) {
            vibrate(kMedium);
            playSound(kSoundNoCoins);
            if (coinText) tween::color(coinText, kRed, 0.08f).setLoops(2, LoopType::Yoyo);
            if (menu) menu->BlockUiPanel(false);
            if (NotEoughCoinGM) NotEoughCoinGM->setActive(true);
            return;
        }
        menu->coin -= CoinNeed;
        if (coinText) coinText->text = std::to_string(menu->coin);
        menu->SetCoin();
        startSequence(UnlockRandomItem(GunPanel));
        return;
    }
    // Everything is owned: nothing to buy.
    for (auto& item : PanelItems)
        if (item)
            if (Image* img = item->gameObject()->getComponent<Image>())
                tween::color(img, kGreen, 0.08f).setLoops(2, LoopType::Yoyo);
    playSound(kSoundAllOwned);
    if (menu) menu->BlockUiPanel(false);
}

// Draws a locked item in shuffled order. With LockID {2, 0, 3, 1} and items 0, 1 and 3 locked, 2
// is skipped, 0 wins, and 3 and 1 tick. A single locked item wins without any tick. The price is
// already paid when this starts.
Sequence ShopPanelManager::UnlockRandomItem(bool Gun) {
    Shuffle();
    int chosen = -1;
    const int n = static_cast<int>(PanelItems.size());
    const float ySize = n > 0 && PanelItems[0] ? PanelItems[0]->transform()->localScale().y : 1.0f;
    for (int i = 0; i < n; ++i) {
        const int j = LockID[static_cast<std::size_t>(i)];
        if (!locked(j)) continue;
        if (chosen < 0) {
            // The first locked item in the shuffled order wins; the roulette ticks over the rest.
            chosen = j;
            continue;
        }
        if (Button* item = PanelItems[static_cast<std::size_t>(j)].get())
            tween::scale(item->transform(), ySize - 0.2f, 0.15f).setLoops(2, LoopType::Yoyo).setEase(Ease::InOutElastic);
        playSound(kSoundTick);
        // The wait is shorter than the 0.3 s dip of an item, so neighbouring ticks overlap.
        co_await wait(Random::range(0.1f, 0.16f));
    }
    if (chosen < 0) { // nothing was locked after all (the price has been paid): release the screen
        if (UiManager* menu = UiManager::instance.get()) menu->BlockUiPanel(false);
        co_return;
    }
    ShopManager* shop = ShopManager::Instance.get();
    PlayerManager* loadout = PlayerManager::Instance.get();
    if (Gun) {
        // Going through SelectGun equips the prize and moves the preview and the scroll just as a
        // click would; AddMoreGun then adds it to the loadout.
        if (shop) shop->SelectGun(chosen);
        if (loadout) loadout->AddMoreGun(chosen);
    } else {
        if (shop) shop->SelectProjectile(chosen);
        if (loadout) loadout->AddMoreProjectile(chosen);
    }
    playSound(kSoundUnlocked);
    // Hiding the badge makes locked return false for this item, so it can be clicked and later
    // draws pass over it.
    if (LockGm[static_cast<std::size_t>(chosen)]) LockGm[static_cast<std::size_t>(chosen)]->setActive(false);
    refreshSelection();
    if (Button* item = PanelItems[static_cast<std::size_t>(chosen)].get()) {
        TweenSequence seq = tween::sequence(item->gameObject());
        // Appended tweens run one after another: 2 * 0.2 s of turning and 2 * 0.1 s of green make
        // 0.6 s, the length of the wait below. Change them together, or the idle pulse starts
        // before the show ends.
        seq.append(tween::localRotate(item->transform(), math::euler(0, 0, 180), 0.2f).setLoops(2, LoopType::Yoyo));
        if (Image* img = item->gameObject()->getComponent<Image>())
            seq.append(tween::color(img, kGreen, 0.1f).setLoops(2, LoopType::Yoyo));
    }
    co_await wait(0.6f);
    startIdlePulse(chosen, ySize);
    vibrate(kStrong);
    if (UiManager* menu = UiManager::instance.get()) menu->BlockUiPanel(false);
}

void ShopPanelManager::Shuffle() {
    // Sattolo's shuffle: a single cycle, so no entry keeps its place.
    for (int n = static_cast<int>(LockID.size()) - 1; n >= 1; --n) {
        // The upper bound has to exclude n, or an entry could be swapped with itself. From {0, 1,
        // 2}, drawing 0 at n = 2 gives {2, 1, 0}, and drawing 0 at n = 1 gives {1, 2, 0}.
        const int a = Random::range(0, n);
        std::swap(LockID[static_cast<std::size_t>(a)], LockID[static_cast<std::size_t>(n)]);
    }
}

// Only the unlock button's handler is registered as an action; the item clicks are attached in
// Init, because each needs its own id.
RR_REGISTER_COMPONENT(ShopPanelManager, t) {
    t.field("GunPanel", &ShopPanelManager::GunPanel);
    t.field("CoinNeed", &ShopPanelManager::CoinNeed);
    t.field("ContentGM", &ShopPanelManager::ContentGM);
    t.field("NotEoughCoinGM", &ShopPanelManager::NotEoughCoinGM);
    t.field("itemBlueprint", &ShopPanelManager::itemBlueprint);
    t.field("itemParent", &ShopPanelManager::itemParent);
    t.field("legendarySprite", &ShopPanelManager::legendarySprite);
    t.field("commonSprite", &ShopPanelManager::commonSprite);
    t.action("OnUnlockBtnClick", &ShopPanelManager::OnUnlockBtnClick);
}

} // namespace rr
