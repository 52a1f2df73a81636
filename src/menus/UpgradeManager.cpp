/*
 * Runs the upgrade screen: enabling it moves the menu to the shop camera and refreshes the
 * figures, and disabling it moves the menu back. A press on the upgrade button ends in one of
 * three ways, tested in this order: top level reached, too few coins, or a purchase. The balance
 * lives in UiManager and the level and gun figures in PlayerManager; they are changed there and
 * the texts are then redrawn from the loadout. The singletons may be absent, so each use tests for
 * null first.
 */
#include "menus/UpgradeManager.h"

#include "level/GX_LevelInfo.h"
#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTweens.h"
#include "services/AudioManager.h"
#include "services/VibrationManager.h"
#include "weapon/PlayerManager.h"

#include <cstdio>
#include <string>

namespace rr {

namespace {
constexpr int kSoundUpgrade = 22;
constexpr int kSoundNoCoins = 25;
constexpr int kSoundMaxed = 30;
constexpr int kLight = 0;
constexpr int kMedium = 1;
constexpr int kStrong = 2;
constexpr int kIcons = 3;
constexpr int kFreeCoinsFromUpgrade = 0;
const Color kGreen = Color::fromHex(0x45d16b);

void playSound(int id) {
    if (AudioManager::instance) AudioManager::instance->Play(id);
}
void vibrate(int level) {
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(level);
}
} // namespace

void UpgradeManager::onEnable() {
    if (UpgradeHint) UpgradeHint->setActive(false);
    if (UiManager* menu = UiManager::instance.get()) menu->ToggleShopCam(true);
    if (GX_LevelInfo* info = GX_LevelInfo::instance.get()) info->CameraOn(true, true, true);
    showLevel();
}

void UpgradeManager::onDisable() {
    if (UiManager* menu = UiManager::instance.get()) menu->ToggleShopCam(false);
}

// The burst is found by position, not by name: child 4 of shop3DItems, then child 0 of that, so
// reordering those children breaks the link. A null on the way leaves effect null, which costs a
// warning here and the burst on each purchase, nothing more.
void UpgradeManager::start() {
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    Transform* effects = info && info->shop3DItems ? info->shop3DItems->transform()->getChild(kEffectsChild) : nullptr;
    Transform* burst = effects ? effects->getChild(kUpgradeEffectChild) : nullptr;
    effect = burst ? burst->gameObject()->getComponent<ParticleSystem>() : nullptr;
    if (!effect) log::warningOn(gameObject(), "no upgrade burst (a particle system at shop3DItems' child {}'s child {})",
                                kEffectsChild, kUpgradeEffectChild);
    for (int i = 0; i < kIcons && i < static_cast<int>(UpgradeImg.size()); ++i)
        if (Image* img = UpgradeImg[static_cast<std::size_t>(i)].get())
            tween::scale(img->transform(), 1.05f, 2.0f).setLoops(-1, LoopType::Yoyo);
}

void UpgradeManager::showLevel() {
    const PlayerManager* loadout = PlayerManager::Instance.get();
    if (!loadout) return;
    if (Text* t = PlayerLevelTXT.get()) t->text = "Level " + std::to_string(loadout->PlayerLevel);
    if (Text* t = StatsTXT.get()) {
        char line[64];
        // Rounded for display only: power 12.6 reads 13 and a delay of 0.256 reads 0.26s.
        std::snprintf(line, sizeof line, "POWER %.0f   DELAY %.2fs", static_cast<double>(loadout->GunPower),
                      static_cast<double>(loadout->GunFireDelay));
        t->text = line;
    }
}

void UpgradeManager::OnUpgradeClick() {
    PlayerManager* loadout = PlayerManager::Instance.get();
    UiManager* menu = UiManager::instance.get();
    if (!loadout || !menu) return;
    // Tested before the price, so a player at level 30 gets the maxed feedback even with too few
    // coins.
    if (loadout->PlayerLevel >= kMaxLevel) {
        // At the top: nothing is spent.
        for (int i = 0; i < kIcons && i < static_cast<int>(UpgradeImg.size()); ++i)
            if (Image* img = UpgradeImg[static_cast<std::size_t>(i)].get())
                tween::color(img, kGreen, 0.08f).setLoops(2, LoopType::Yoyo);
        if (Text* t = PlayerLevelTXT.get()) {
            tween::scale(t->transform(), 0.9f, 0.08f).setLoops(2, LoopType::Yoyo);
            tween::color(t, kGreen, 0.08f).setLoops(2, LoopType::Yoyo);
        }
        playSound(kSoundMaxed);
        return;
    }
    // A balance equal to the price is enough: 100 coins at a price of 100 leave 0.
    if (menu->coin < CoinNeed) {
        playSound(kSoundNoCoins);
        vibrate(kMedium);
        if (NotEoughCoinGM) NotEoughCoinGM->gameObject()->setActive(true);
        return;
    }
    if (ParticleSystem* burst = effect.get()) burst->play();
    playSound(kSoundUpgrade);
    vibrate(kStrong);
    // The price comes off before SetCoin, which saves the balance as it then stands, and
    // UpgradeGun runs before showLevel so the texts show the new figures.
    menu->coin -= CoinNeed;
    menu->SetCoin();
    loadout->UpgradeGun();
    showLevel();
    if (Text* t = PlayerLevelTXT.get()) tween::color(t, kGreen, 0.1f).setLoops(2, LoopType::Yoyo);
    // One target for all icons, read from the first one's scale at this moment: 1.0 gives 0.75,
    // and 1.05, the top of the idle pulse, gives 0.80. Without a first icon it is 0.75.
    const float squeeze =
        !UpgradeImg.empty() && UpgradeImg[0] ? UpgradeImg[0]->transform()->localScale().x - 0.25f : 0.75f;
    for (int i = 0; i < kIcons && i < static_cast<int>(UpgradeImg.size()); ++i) {
        vibrate(kLight);
        if (Image* img = UpgradeImg[static_cast<std::size_t>(i)].get())
            tween::scale(img->transform(), squeeze, 0.1f).setLoops(2, LoopType::Yoyo).setEase(Ease::Linear);
    }
}

// Ignored while the menu's input blocker is up. With no menu the call goes on, and
// OnFreeCoinFinishAd then does nothing.
void UpgradeManager::OnFreeCoinBtnClick() {
    const UiManager* menu = UiManager::instance.get();
    if (menu && menu->BlockPanelStatus()) return;
    OnFreeCoinFinishAd();
}

void UpgradeManager::OnFreeCoinFinishAd() {
    if (UiManager* menu = UiManager::instance.get()) menu->CoinCollecct(kFreeCoinsFromUpgrade);
}

RR_REGISTER_COMPONENT(UpgradeManager, t) {
    t.field("UpgradeBtn", &UpgradeManager::UpgradeBtn);
    t.field("NotEoughCoinGM", &UpgradeManager::NotEoughCoinGM);
    t.field("UpgradeImg", &UpgradeManager::UpgradeImg);
    t.field("PlayerLevelTXT", &UpgradeManager::PlayerLevelTXT);
    t.field("CoinNeed", &UpgradeManager::CoinNeed);
    t.field("UpgradeHint", &UpgradeManager::UpgradeHint);
    t.field("StatsTXT", &UpgradeManager::StatsTXT);
    t.action("OnUpgradeClick", &UpgradeManager::OnUpgradeClick);
    t.action("OnFreeCoinBtnClick", &UpgradeManager::OnFreeCoinBtnClick);
}

} // namespace rr
