/*
 * Drives a level's menu canvas: the start screen, settings, pause, shop, the win and lose panels,
 * and the coins paid out between them. start either runs Init at once or hides the start screen
 * until a cut scene ends and EnableIt runs it. From there a press on play leads through a short
 * tween chain to UiTweenComplete, and the end of play comes in through LevelFinish. Rewards go
 * through AnimateCoin, which counts the coins up, flies the coin images and then lets delayFinish
 * do the follow-up that the status code names. The block panel doubles as a lock on several
 * buttons, and FinishGame shuts out pausing and a second finish.
 */
#include "menus/UiManager.h"

#include "level/FadeManager.h"
#include "level/FirstCutSceneManager.h"
#include "level/SecondSceneManager.h"
#include "level/GX_LevelInfo.h"
#include "level/GameManager.h"
#include "level/TutorialManager.h"
#include "menus/GiftPanelManager.h"
#include "menus/RandomGunManager.h"
#include "menus/ShopManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTweens.h"
#include "platform/window/Screen.h"
#include "services/AudioManager.h"
#include "services/GameConstants.h"
#include "services/QZ_AppConfigInit.h"
#include "services/VibrationManager.h"
#include "weapon/GX_SuperPowerData.h"
#include "weapon/GunMovement.h"
#include "weapon/PlayerManager.h"
#include "weapon/RopeGun.h"
#include "weapon/TakeNewGun.h"

#include <string>

namespace rr {

namespace {
constexpr const char* kCoinsKey = "qzTarnwickCoins";
// Both switches are saved inverted: 1 means off and 0 means on, so a missing key reads as on.
constexpr const char* kSoundKey = "qzTarnwickSound";
constexpr const char* kVibrateKey = "qzTarnwickVibrate";
// Init and start look these objects up in the level by name, so renaming them there breaks the
// flying coins.
constexpr const char* kCoinHolderName = "_COINS_";
constexpr const char* kCoinTargetName = "_COINPOS_";

constexpr int kStartingCoins = 50;
constexpr int kShopPulseCoins = 150;
// The super power button fires only when powerLeft has reached this.
constexpr int kFullBar = 20;
constexpr int kNormalClaimCoins = 25;
constexpr int kExtraClaimCoins = 125;
constexpr int kFreeCoins = 150;
constexpr int kGiftBoxCoins = 20;
constexpr int kGiftBalloonCoins = 1;
// Rewards below this fly half the coin images.
constexpr int kFewCoins = 70;
constexpr float kCountUpSeconds = 2.0f;
// Counted from the launch of the last coin image, not from the start of the payout. A coin needs
// 0.5 s to grow and 1 s to fly, so it has landed by then.
constexpr float kFollowUpDelay = 2.0f;
constexpr float kSkipGunDelay = 4.0f;
// A whole number 0..99 at most this shows the shop hint (a 31 % chance).
constexpr int kShopHintChance = 30;
constexpr float kSpeedSliderMin = 400, kSpeedSliderMax = 5000, kSpeedSliderValue = 3000;

// Takes an empty reference, so optional level objects need no check at the call.
void setActive(const Ref<GameObject>& go, bool on) {
    if (go) go->setActive(on);
}
// Null both for a null transform and for an object without an Image, so lookups can be chained and
// tested once.
Image* imageOn(Transform* t) { return t ? t->gameObject()->getComponent<Image>() : nullptr; }
} // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void UiManager::awake() {
    instance = this;
    SettingOn = false;
    // The subscription holds this object until onDestroy removes it, so the two calls must stay
    // paired.
    Screen::focusChanged().add(this, &UiManager::OnApplicationFocus);
}

void UiManager::onDestroy() { Screen::focusChanged().remove(this, &UiManager::OnApplicationFocus); }

void UiManager::start() {
    // Init runs in play when a cut scene comes first: the lists it fills get their room now.
    if (GameObject* holder = findObject(kCoinHolderName))
        coins.reserve(static_cast<std::size_t>(holder->transform()->childCount()));
    _takeNewGunBtns.reserve(kSkipGunButton + 1);
    // A level with a cut scene plays it first; the scene sets the menu up when it ends, so the
    // start screen stays hidden until then.
    if (FirstCutSceneManager::Instance()) {
        // The panels are hidden before the wait in DelayCheckCutScene starts, so the start screen
        // does not show for that tenth of a second.
        HideForCutScene();
        startSequence(DelayCheckCutScene(true));
    } else if (SecondSceneManager::Instance()) {
        HideForCutScene();
        startSequence(DelayCheckCutScene(false));
    } else {
        Init();
    }
    GX_LevelInfo* info = GX_LevelInfo::instance.get();
    if (info) info->CameraOn(true, true, true);
    // Without level info the shop button stays usable; with it, showShopPanel decides.
    if (shopBtn)
        if (auto* b = shopBtn->gameObject()->getComponent<Button>()) b->interactable = info ? info->showShopPanel : true;
    if (Slider* s = speedSlider.get()) {
        // The slider shows when the level asks for it or when there is no level info.
        if (!info || info->bulletSpeedController) {
            s->gameObject()->setActive(true);
            s->minValue = kSpeedSliderMin;
            s->maxValue = kSpeedSliderMax;
            s->setValue(kSpeedSliderValue);
        } else {
            // A hidden slider still gets the standard value of 3000, but its range is left as it
            // is.
            s->setValue(kSpeedSliderValue);
            s->gameObject()->setActive(false);
        }
    }
}

// Hides the two start panels and notes it in hiddenForCutScene_, which tells EnableIt to bring the
// extras panel back. The start panel needs no such note because Init shows it anyway.
void UiManager::HideForCutScene() {
    showPanel(kStartPanel, false);
    showPanel(kStartExtrasPanel, false);
    hiddenForCutScene_ = true;
}

// Ends the wait for a cut scene: restores the extras panel if HideForCutScene hid it, then runs
// the set-up that start put off. The flag is cleared so that a later call does not bring the
// extras back during play.
void UiManager::EnableIt() {
    if (hiddenForCutScene_) showPanel(kStartExtrasPanel, true);
    hiddenForCutScene_ = false;
    Init();
}

// Starts the cut scene a tenth of a second after start. The manager is looked up again after the
// wait because it may have been destroyed in between; first says which of the two kinds start had
// found.
Sequence UiManager::DelayCheckCutScene(bool first) {
    co_await wait(0.1f);
    if (first && FirstCutSceneManager::Instance()) FirstCutSceneManager::Instance()->Init();
    else if (!first && SecondSceneManager::Instance()) SecondSceneManager::Instance()->Init();
    else EnableIt(); // the scene went away meanwhile: the menu must still come up
}

// An index outside UiPanel or an empty slot is ignored, so a level may leave panels out.
void UiManager::showPanel(int index, bool show) {
    if (index < 0 || index >= static_cast<int>(UiPanel.size())) return;
    if (Transform* p = UiPanel[static_cast<std::size_t>(index)].get()) p->gameObject()->setActive(show);
}

// Reads the panel's own active flag; a panel that is missing counts as hidden.
bool UiManager::panelShown(int index) const {
    if (index < 0 || index >= static_cast<int>(UiPanel.size())) return false;
    const Transform* p = UiPanel[static_cast<std::size_t>(index)].get();
    return p && p->gameObject()->activeSelf();
}

// Swings between the present scale and the given one without end. No handle is kept, so it stops
// only when the tweens of its target are killed, as OnPlayBtn does for the logo. A null target is
// skipped.
void UiManager::pulse(Transform* t, float scale, float seconds) {
    if (t) tween::scale(t, scale, seconds).setLoops(-1, LoopType::Yoyo);
}

// Picks the lose panel's picture in bands of five levels, with two bands that reuse early
// pictures. Level 7 gives 6 / 5 = 1, level 23 gives 0, level 27 gives 1 and level 29 gives 28 / 5
// = 5. Level 0 or below gives -1, which Init takes as "leave the picture alone".
int UiManager::LoseArtIndex(int level) {
    if (level <= 0) return -1;
    if (level >= 21 && level <= 25) return 0;
    if (level >= 26 && level <= 28) return 1;
    return (level - 1) / 5;
}

// Shows the level against the end of its band of five, by rounding up to a multiple of 5. Level 7
// gives (7 + 4) / 5 = 2, so "7/10"; level 10 gives 14 / 5 = 2, so "10/10"; level 0 gives "0/0".
std::string UiManager::LevelProgressLabel(int level) {
    const int bandEnd = level <= 0 ? 0 : ((level + 4) / 5) * 5;
    return std::to_string(level) + "/" + std::to_string(bandEnd);
}

// Sets the whole menu up, and should run once per level: a second run on a boss level would append
// the offer's buttons again and add their click listeners twice. The order matters in places: the
// canvas is fetched before the preview receives it, and the saved coins are loaded before the shop
// button is judged by them. Without level info the level counts as 0.
void UiManager::Init() {
    GX_LevelInfo* info = GX_LevelInfo::instance.get();
    const int level = info ? info->levelIndex : 0;
    // 1. The start screen, its two pulsing buttons.
    showPanel(kStartPanel, true);
    // Indices past the end of the list and empty slots are passed over.
    for (int index : kPulsingStartButtons)
        if (index < static_cast<int>(_startPanelBtns.size()) && _startPanelBtns[static_cast<std::size_t>(index)])
            pulse(_startPanelBtns[static_cast<std::size_t>(index)]->transform(), 1.05f, 2.0f);
    // 2. The canvas.
    canvas = transform();
    _canvas = gameObject()->getComponent<Canvas>();
    // 3. Boss levels that offer the gift panel: their badge, and the offer at the root's child 7.
    if (info && info->isBossLevel && info->showGiftPanel) {
        if (LevelHolderUI && LevelHolderPranceSprite) LevelHolderUI->sprite = LevelHolderPranceSprite;
        // The child found here replaces whatever NewGunUiPanel the level data had set; if there is
        // none, the level's own value stays.
        if (Transform* offer = transform()->getChild(kNewGunPanelChild)) {
            NewGunUiPanel = offer->gameObject();
            // pulse tests for null, so an offer without that child needs no check here.
            pulse(offer->getChild(kClaimGunButtonChild), 1.1f, 0.3f);
        } else {
            log::warningOn(gameObject(), "the menu canvas has no child {} (the new-gun offer)", kNewGunPanelChild);
        }
    }
    // 4. The new-gun preview and the offer's buttons.
    if (info && info->isBossLevel && TakeNewGun::Instance) {
        // This step depends on the boss level alone, not on showGiftPanel, so NewGunUiPanel may
        // still be the one from the level data, or empty.
        TakeNewGun* preview = TakeNewGun::Instance.get();
        preview->_canvas = _canvas;
        if (kGameplayPanel < static_cast<int>(UiPanel.size()) && UiPanel[kGameplayPanel])
            preview->gameplay = UiPanel[kGameplayPanel]->gameObject();
        if (NewGunUiPanel) {
            // The order of this list has to match kClaimGunButton and kSkipGunButton, which index
            // _takeNewGunBtns.
            for (int child : {kClaimGunButtonChild, kSkipGunButtonChild}) {
                Transform* t = NewGunUiPanel->transform()->getChild(child);
                Button* b = t ? t->gameObject()->getComponent<Button>() : nullptr;
                if (!b) log::warningOn(NewGunUiPanel.get(), "the new-gun offer has no button at child {}", child);
                // A missing button is stored as an empty entry too. Leaving it out would move the
                // skip button into the claim button's place.
                _takeNewGunBtns.emplace_back(b);
            }
            // The listener holds a checked reference instead of a bare this, so a click that
            // arrives after the menu is gone does nothing.
            if (Button* claim = _takeNewGunBtns[kClaimGunButton].get())
                claim->onClick.addListener([self = Ref<UiManager>(this)] {
                    if (self) self->OnClaimGunClick();
                });
            if (Button* skip = _takeNewGunBtns[kSkipGunButton].get())
                skip->onClick.addListener([self = Ref<UiManager>(this)] {
                    if (self) self->OnSkipGunClick();
                });
        }
    }
    // 5. The power bar.
    if (GameManager* gm = GameManager::instance.get()) {
        // Each step passes null on, so one missing link anywhere in the chain ends in a single
        // warning instead of a crash.
        Transform* hud = kGameplayPanel < static_cast<int>(UiPanel.size()) ? UiPanel[kGameplayPanel].get() : nullptr;
        Transform* holder = hud ? hud->getChild(kPowerBarHolder) : nullptr;
        Transform* bar = holder ? holder->getChild(kPowerBarSlider) : nullptr;
        Slider* slider = bar ? bar->gameObject()->getComponent<Slider>() : nullptr;
        if (!slider) log::warningOn(gameObject(), "the HUD panel has no power bar slider at child {} of child {}",
                                    kPowerBarSlider, kPowerBarHolder);
        // Assigned even when nothing was found, so GameManager then holds null and not an older
        // slider.
        gm->PowerBar = slider;
    }
    // 6. The saved profile.
    CheckProfile();
    // 7. The logo's pulse.
    if (logoUI) tween::scale(logoUI->transform(), 1.1f, 1.0f).setLoops(-1, LoopType::Yoyo).setEase(Ease::InBounce);
    // 8. Level labels.
    for (std::size_t i = 0; i < LevelTxt.size(); ++i)
        if (Text* t = LevelTxt[i].get()) t->text = i == 0 ? LevelProgressLabel(level) : "Level " + std::to_string(level);
    // 9. The coin holder and target.
    if (GameObject* holder = findObject(kCoinHolderName)) CoinParent = holder->transform();
    else log::warningOn(gameObject(), "no object named \"{}\" (the flying coins)", kCoinHolderName);
    // Without a target the coin images stay where they are, but the coins are still paid.
    if (GameObject* target = findObject(kCoinTargetName)) TargetPos = target->transform();
    else log::warningOn(gameObject(), "no object named \"{}\" (where coins fly)", kCoinTargetName);
    // 10. Coin flight settings.
    CoinCollecting = false;
    // One coin image takes 0.5 s to grow, 1 s to fly, 0.1 s to shrink and 0.01 s to go home, about
    // 1.6 s in all. The next one starts 0.05 s after it, so many are in the air together.
    _spawnDelay = 0.05f;
    _scaleSpeed = 0.5f;
    _moveSpeed = 1.0f;
    // clear keeps the capacity that start reserved, so refilling the list in play need not
    // allocate.
    coins.clear();
    coinLen = CoinParent ? CoinParent->childCount() : 0;
    for (int i = 0; i < coinLen; ++i) coins.emplace_back(CoinParent->getChild(i));
    // 11-12.
    CheckCoinShop();
    // Lets CartChance go on; it polls this flag before it shows any pop-up.
    InitComplete = true;
    // 13. The lose panel's character by band of levels.
    const int art = LoseArtIndex(level);
    // A band with no picture in PranceSprite leaves the authored picture in place.
    if (LosePranceUI && art >= 0 && art < static_cast<int>(PranceSprite.size()))
        LosePranceUI->sprite = PranceSprite[static_cast<std::size_t>(art)];
}

// Loads sound, vibration and coins. Both switches are first set to on, and saved values then turn
// them off, so a missing key means on.
void UiManager::CheckProfile() {
    AudioListener::setVolume(1);
    VibrationManager* vib = VibrationManager::instance.get();
    if (vib) vib->VibrateEnable = true;
    SaveStore& store = SaveStore::instance();
    // With no save file yet, the player gets 50 coins, which are saved at once. The return skips
    // the rest, as there is nothing to read.
    if (!store.fileExists()) {
        coin = kStartingCoins;
        store.save(kCoinsKey, coin);
        refreshCoinTexts();
        return;
    }
    if (store.loadInt(kSoundKey).valueOr(0) == 1) {
        AudioListener::setVolume(0);
        if (soundUI && soundOff) soundUI->sprite = soundOff;
    }
    if (store.loadInt(kVibrateKey).valueOr(0) == 1) {
        if (vibrateUI && vibrateOff) vibrateUI->sprite = vibrateOff;
        if (vib) vib->VibrateEnable = false;
    }
    // A save file without a coin entry also gets the starting 50, whereas a saved 0 is kept as 0.
    if (auto saved = store.loadInt(kCoinsKey); saved.ok()) {
        coin = saved.value;
    } else {
        coin = kStartingCoins;
        store.save(kCoinsKey, coin);
    }
    refreshCoinTexts();
    // Two or more counted losses show the upgrade hint. The count then goes back to 0, so the hint
    // needs two new losses before it shows again.
    if (store.loadInt(save_key::DoubleLose).valueOr(0) > 1) {
        if (UpgradeHint) {
            UpgradeHint->setActive(true);
            pulse(UpgradeHint->transform(), 1.2f, 0.25f);
        }
        store.save(save_key::DoubleLose, 0);
    }
}

// Makes the shop button pulse while the player has at least 150 coins. Call it after the coin
// total has changed, since it compares only at the moment of the call.
void UiManager::CheckCoinShop() {
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    if (info && !info->showShopPanel) return;
    // The old pulse is killed first, so repeated calls do not stack pulses and a total below 150
    // ends the pulsing.
    tween::kill(tween_id::ShopButtonPulse, false);
    if (coin >= kShopPulseCoins && shopBtn) {
        Transform* b = shopBtn.get();
        TweenSequence seq = tween::sequence(b->gameObject());
        // A killed pulse can leave the button at any size. This near-instant step brings it back
        // to 1, so the loop swings between 1.0 and 1.1 each time.
        seq.append(tween::scale(b, 1.0f, 0.01f));
        seq.append(tween::scale(b, 1.1f, 0.3f).setLoops(-1, LoopType::Yoyo));
        // The id is how the next call finds this sequence to kill it.
        seq.setId(tween_id::ShopButtonPulse);
    }
}

// Copies coin into the menu's, the shop's and the gift panel's counters, as far as they exist. It
// does not save; SetCoin does both.
void UiManager::refreshCoinTexts() {
    if (Text* t = CoinUITxt.get()) t->text = std::to_string(coin);
    if (ShopManager* shop = ShopManager::Instance.get())
        if (Text* t = shop->CoinText.get()) t->text = std::to_string(coin);
    if (GiftPanelManager* gift = GiftPanelManager::Instance.get())
        if (Text* t = gift->CoinHolderTXT.get()) t->text = std::to_string(coin);
}

// ---------------------------------------------------------------------------------------------
// Every frame

void UiManager::update() {
    // The count-up tween changes coin between frames without touching any text, so the counters
    // are rewritten here for as long as a payout runs.
    if (CoinCollecting) refreshCoinTexts();
    GameManager* gm = GameManager::instance.get();
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    // The number keys swap the gun only before play begins, and only in levels that allow it.
    if (info && info->changeGunController && gm && !gm->startGame) {
        if (PlayerManager* loadout = PlayerManager::Instance.get()) {
            if (Input::getKeyDown(KeyCode::Alpha1)) loadout->TakeRandomGun(GunType::Nerf);
            if (Input::getKeyDown(KeyCode::Alpha2)) loadout->TakeRandomGun(GunType::Crossbow);
        }
    }
    // The back key: pauses and resumes play; on the start screen it closes an open screen.
    if (Input::getKeyDown(KeyCode::Escape)) {
        // Play comes first: while it runs the key goes to OnPauseClick, which toggles, so the same
        // key pauses and resumes. The shop and the further panel are looked at only otherwise, and
        // one press closes one of them.
        if (gm && gm->startGame && !FinishGame) OnPauseClick();
        else if (panelShown(kShopPanel)) {
            showPanel(kShopPanel, false);
            // Coins may have been spent or won in the shop, so the button's pulse is judged again.
            CheckCoinShop();
        } else if (panelShown(kFurtherPanel)) {
            showPanel(kFurtherPanel, false);
        }
    }
}

// A window that loses the focus mid-play pauses, as a phone does when a call comes in.
void UiManager::OnApplicationFocus(bool focused) {
    // Gaining the focus does nothing; the player resumes by hand.
    if (focused) return;
    const GameManager* gm = GameManager::instance.get();
    // OnPauseClick is a toggle, so it may be called only when the time scale is exactly 1. During
    // a pause or slow motion it would set the game running at full speed instead.
    if (gm && gm->startGame && !gm->pause && !FinishGame && !gm->loseGame && Time::timeScale() == 1) OnPauseClick();
}

// ---------------------------------------------------------------------------------------------
// Settings

void UiManager::OnSettingClick() {
    // One button opens and closes the settings: the icons are scaled to 1 or 0 and stay active.
    // OnPlayBtn calls this too, but only when SettingOn is set, as a call would otherwise open
    // them.
    SettingOn = !SettingOn;
    const float to = SettingOn ? 1.0f : 0.0f;
    if (soundUI) tween::scale(soundUI->transform(), to, 0.1f);
    if (vibrateUI) tween::scale(vibrateUI->transform(), to, 0.1f);
    if (trackingUI) tween::scale(trackingUI->transform(), to, 0.1f);
}

void UiManager::OnSoundClick() {
    SaveStore& store = SaveStore::instance();
    // Any volume other than 1 counts as muted, so this press turns the sound back on.
    if (AudioListener::volume() != 1) {
        if (soundUI && soundOn) soundUI->sprite = soundOn;
        store.save(kSoundKey, 0);
        AudioListener::setVolume(1);
    } else {
        if (soundUI && soundOff) soundUI->sprite = soundOff;
        store.save(kSoundKey, 1);
        AudioListener::setVolume(0);
    }
}

void UiManager::OnVibrateClick() {
    SaveStore& store = SaveStore::instance();
    VibrationManager* vib = VibrationManager::instance.get();
    // Without a VibrationManager this falls to the other branch, which shows and saves vibration
    // as off.
    if (vib && !vib->VibrateEnable) {
        if (vibrateUI && vibrateOn) vibrateUI->sprite = vibrateOn;
        store.save(kVibrateKey, 0);
        vib->VibrateEnable = true;
        // One buzz answers the press; the flag is set before it so that vibration is already on.
        vib->DoVibrate(vibration::Medium);
    } else {
        if (vibrateUI && vibrateOff) vibrateUI->sprite = vibrateOff;
        store.save(kVibrateKey, 1);
        if (vib) vib->VibrateEnable = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Play

void UiManager::OnPlayBtn() {
    // Starts play. startGame takes effect at once, so the back key already pauses, while the HUD
    // and the rope gun wait for UiTweenComplete at the end of the tween chain, about 0.2 s later
    // when the logo and the hand both exist. A missing logo or hand only drops its own step.
    if (GameManager* gm = GameManager::instance.get()) {
        gm->enableARP = true;
        gm->startGame = true;
    }
    if (GX_LevelInfo::instance) GX_LevelInfo::instance->CameraOn(true, false, false);
    setActive(playBtn, false);
    TweenSequence seq = tween::sequence(gameObject());
    if (logoUI) {
        Ref<GameObject> logo = logoUI;
        // Stops the endless pulse that Init gave the logo; otherwise two tweens would pull at its
        // scale.
        tween::kill(logo.get(), false);
        seq.append(tween::scale(logo->transform(), 0.0f, 0.1f));
        seq.appendCallback([logo] { setActive(logo, false); });
    }
    // Checked when the chain gets here, not when play is pressed, so a settings row opened or
    // closed meanwhile is handled correctly.
    seq.appendCallback([self = Ref<UiManager>(this)] {
        if (self && self->SettingOn) self->OnSettingClick();
    });
    if (handUI) seq.append(tween::scale(handUI->transform(), 0.0f, 0.1f));
    seq.appendCallback([self = Ref<UiManager>(this)] {
        if (self) self->UiTweenComplete();
    });
}

// Hands over from the start screen to play: hides the items, shows the HUD and turns on the rope
// gun.
void UiManager::UiTweenComplete() {
    setActive(Items, false);
    if (_ropeGun) _ropeGun->setEnabled(true);
    showPanel(kGameplayPanel, true);
    if (kGameplayPanel < static_cast<int>(UiPanel.size()) && UiPanel[kGameplayPanel])
        tween::scale(UiPanel[kGameplayPanel].get(), 1.0f, 0.1f);
    GameManager* gm = GameManager::instance.get();
    PlayerManager* loadout = PlayerManager::Instance.get();
    // Power and fire delay are read from the loadout only now, so a gun chosen on the start screen
    // or in the shop counts.
    if (gm && loadout) gm->Upgrade(loadout->GunPower);
    if (gm) gm->playerMovement = playerMovement;
    if (_ropeGun && loadout) _ropeGun->firedelay = loadout->GunFireDelay;
    if (gm) gm->LoadPower();
    if (playerMovement) playerMovement->SetEnemyTargets();
    // Hides the same three things again half a second later, in case something shows them again in
    // the meantime.
    startSequence(delayForceOffUI());
    setActive(logoUI, false);
    if (handUI) handUI->gameObject()->setActive(false);
    showPanel(kStartExtrasPanel, false);
}

Sequence UiManager::delayForceOffUI() {
    co_await wait(0.5f);
    setActive(logoUI, false);
    if (handUI) handUI->gameObject()->setActive(false);
    showPanel(kStartExtrasPanel, false);
}

// Toggles the pause: the time scale, the sound, GameManager's flag and the pause panel change
// together. After a loss or a finish it does nothing.
void UiManager::OnPauseClick() {
    GameManager* gm = GameManager::instance.get();
    if ((gm && gm->loseGame) || FinishGame) return;
    // A slow-motion moment counts as paused: the press resumes at full speed.
    const bool p = Time::timeScale() == 1;
    AudioListener::setPause(p);
    if (gm) gm->pause = p;
    showPanel(kPausePanel, p);
    Time::setTimeScale(p ? 0.0f : 1.0f);
}

void UiManager::OnShopClick() {
    // Asks for the same cameras as start does; OnPlayBtn is what drops the last two.
    if (GX_LevelInfo::instance) GX_LevelInfo::instance->CameraOn(true, true, true);
    showPanel(kShopPanel, true);
}

// Switches the canvas between being drawn through the level's UI camera (on) and lying over the
// whole screen (off). The ways out of the gun offer and the skip button switch it off before
// leaving.
void UiManager::ToggleShopCam(bool on) {
    // This can be called before Init has fetched the canvas, for example while a cut scene holds
    // Init back.
    if (!_canvas) _canvas = gameObject()->getComponent<Canvas>();
    Canvas* c = _canvas.get();
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    if (!c) return;
    if (on) {
        c->renderMode = RenderMode::ScreenSpaceCamera;
        c->worldCamera = info ? info->uiCamera : Ref<Camera>();
    } else {
        c->renderMode = RenderMode::ScreenSpaceOverlay;
        c->worldCamera = info ? info->mainCamera : Ref<Camera>();
    }
}

// ---------------------------------------------------------------------------------------------
// Super powers

void UiManager::HasPower() {
    // Pulses the super power button without end. The id lets ActivateSuperPower stop it; a HUD
    // without that button is left alone.
    if (static_cast<int>(_gamePlayBtns.size()) <= kSuperPowerButton || !_gamePlayBtns[kSuperPowerButton]) return;
    tween::scale(_gamePlayBtns[kSuperPowerButton]->transform(), 1.2f, 0.2f)
        .setEase(Ease::InOutBounce)
        .setLoops(-1, LoopType::Yoyo)
        .setId(tween_id::SuperPowerButtonPulse);
}

void UiManager::OnSuperPowerClick() {
    GameManager* gm = GameManager::instance.get();
    if ((gm && gm->loseGame) || FinishGame) return;
    GX_SuperPowerData* data = gm ? gm->_SuperPowerData.get() : nullptr;
    // data can be set only when gm is, so both are valid here. Below a full bar of 20 the press
    // gives no power.
    if (data && data->powerLeft >= kFullBar) ActivateSuperPower(*gm, *data);
    // The press a tutorial step waits for ends it, with a full bar or not.
    if (TutorialManager* tutorial = TutorialManager::instance.get(); tutorial && tutorial->isInTutorial)
        tutorial->StopActiveTutorial();
}

// Spends the ready power: passes it to the loadout, stops the button's pulse and sets either the
// extra or the default power flag in data.
void UiManager::ActivateSuperPower(GameManager& gm, GX_SuperPowerData& data) {
    if (PlayerManager* loadout = PlayerManager::Instance.get()) loadout->ActivateRandomSuperPower();
    tween::kill(tween_id::SuperPowerButtonPulse, false);
    if (static_cast<int>(_gamePlayBtns.size()) > kSuperPowerButton && _gamePlayBtns[kSuperPowerButton]) {
        Transform* b = _gamePlayBtns[kSuperPowerButton]->transform();
        TweenSequence seq = tween::sequence(b->gameObject());
        // Returns the button to full size from wherever the pulse stopped, then dips it to 0.8 and
        // back as a press.
        seq.append(tween::scale(b, 1.0f, 0.01f));
        seq.append(tween::scale(b, 0.8f, 0.1f).setLoops(2, LoopType::Yoyo));
    }
    data.currentSuperPower.type = data.unlockedExtraPower;
    Image* badge = imageOn(_powerEnable.get());
    if (gm.HasExpPower) {
        data.extraPower = true;
        // The extra power is used up by this press, so the next one takes the default branch
        // unless the flag is set again.
        gm.HasExpPower = false;
        // Only the triple shot changes the badge here; for other extra powers it keeps the picture
        // it already has.
        if (data.unlockedExtraPower == SuperPower::ExtraPowers::TripleShot && badge)
            badge->sprite = data.GetPowerSprit(SuperPower::ExtraPowers::TripleShot);
    } else {
        data.defualtPower = true;
        if (badge) badge->sprite = data.GetPowerSprit(SuperPower::ExtraPowers::Default);
    }
    AudioManager::PlayOnLevel(sound_id::PowerReady);
    // Two loops of a yoyo are one swing out and one back, so the badge swells to 3 and returns in
    // half a second.
    if (_powerEnable) tween::scale(_powerEnable.get(), 3.0f, 0.25f).setEase(Ease::Linear).setLoops(2, LoopType::Yoyo);
}

void UiManager::OnSpecialPowerClick() {
    AudioManager::PlayOnLevel(sound_id::SpecialPowerPressed);
    if (GameManager* gm = GameManager::instance.get()) gm->TakeSpecialPower();
}

void UiManager::ChangePowerSprite(const SpriteRef& sprite) {
    // The button is a round plate with the power's art on a child: the art changes, the plate
    // stays (a button without such a child shows the art itself).
    if (static_cast<int>(_gamePlayBtns.size()) > kSuperPowerButton && _gamePlayBtns[kSuperPowerButton]) {
        Transform* b = _gamePlayBtns[kSuperPowerButton]->transform();
        // A first child without an Image falls back to the button's own Image, the same as having
        // no child.
        Image* art = b->childCount() > 0 ? imageOn(b->getChild(0)) : nullptr;
        if (!art) art = imageOn(b);
        if (art) art->sprite = sprite;
    }
    if (Image* img = imageOn(_powerEnable.get())) img->sprite = sprite;
}

void UiManager::BlockUiPanel(bool status) { showPanel(kBlockPanel, status); }
bool UiManager::BlockPanelStatus() const { return panelShown(kBlockPanel); }

// For code that has just changed coin itself: shows the new total and saves it straight away,
// without a count-up.
void UiManager::SetCoin() {
    refreshCoinTexts();
    SaveStore::instance().save(kCoinsKey, coin);
}

// This is the main camera's local turn about the vertical axis in degrees, not its height; it is 0
// when there is no camera.
float UiManager::GetCameraY() const {
    if (!GX_LevelInfo::instance || !GX_LevelInfo::instance->mainCamera) return 0;
    return GX_LevelInfo::instance->mainCamera->transform()->localEulerAngles().y;
}

// ---------------------------------------------------------------------------------------------
// Finish

void UiManager::LevelFinish(int id) {
    // A level finishes once: a loss reported after the win (an enemy of the last stop reaching
    // the rig during the finish) changes nothing.
    if (FinishGame) return;
    finishCode = id;
    if (id == kLost) {
        SaveStore& store = SaveStore::instance();
        // A loss is added only if the save already holds the counter. CheckProfile reads it the
        // next time the menu is set up.
        if (store.fileExists() && store.keyExists(save_key::DoubleLose))
            store.save(save_key::DoubleLose, store.loadInt(save_key::DoubleLose).valueOr(0) + 1);
        showPanel(kLosePanel, true);
    }
    // Movement and shooting stop on a win and on a loss alike.
    if (playerMovement) playerMovement->setEnabled(false);
    if (_ropeGun) _ropeGun->setEnabled(false);
    // Set before winEvent is invoked, so a listener that reports another finish is turned away by
    // the check at the top.
    FinishGame = true;
    showPanel(kGameplayPanel, false);
    if (id == kWon) {
        ShowFinishPanel();
        showPanel(kWinPanel, true);
    }
    VibrationManager::DoVibrateOnLevel(vibration::Strong);
}

// Announces the win: winEvent runs whatever the level has attached to it, before the win panel is
// shown.
void UiManager::ShowFinishPanel() {
    VibrationManager::DoVibrateOnLevel(vibration::Strong);
    if (GX_LevelInfo::instance) GX_LevelInfo::instance->winEvent.invoke();
    AudioManager::PlayOnLevel(sound_id::LevelWon);
}

// Pays the plain reward of 25 and goes on to the next level. The block panel is the lock: the
// first press shows it, so a second press during the payout returns here and cannot pay twice.
void UiManager::OnNormalCoinClick() {
    if (BlockPanelStatus()) return;
    showPanel(kBlockPanel, true);
    if (CoinParent) CoinParent->gameObject()->setActive(true);
    AudioManager::PlayOnLevel(sound_id::CoinsCountUp);
    startSequence(AnimateCoin(kNormalClaimCoins, kCoinsThenNextLevel, false, false, false));
}

// The reward buttons stand where a reward video would play; they pay out at once, and the
// analytics record the press and the payout as the video's click and its end.
void UiManager::OnExtraCoinClick() {
    if (BlockPanelStatus()) return;
    QZ_AnalyticsEvents::ClickOnVideo();
    OnExtraCoinFinishAd();
}

// Does the payout of 125 without checking the block panel, so OnExtraCoinClick has to do that
// first.
void UiManager::OnExtraCoinFinishAd() {
    QZ_AnalyticsEvents::FinishVideo();
    showPanel(kBlockPanel, true);
    if (CoinParent) CoinParent->gameObject()->setActive(true);
    AudioManager::PlayOnLevel(sound_id::CoinsCountUp);
    startSequence(AnimateCoin(kExtraClaimCoins, kExtraCoinsThenNextLevel, false, false, false));
}

// Example: with 100 coins a reward of 25 aims at 125. If another 20 arrive while the counter shows
// 112, the new target is 125 + 20 = 145, not 132.
void UiManager::countUpCoins(int c) {
    // Each reward adds to where the running count-up was heading, so that rewards landing on
    // top of each other all arrive; one count-up carries the total and saves it at its end.
    coinTarget = coinCountUp.isActive() ? coinTarget + c : coin + c;
    // The target has to be worked out before this: once killed, the old tween no longer counts as
    // active and the rest of its reward would be lost.
    coinCountUp.kill(false);
    coinCountUp = tween::to<int>(
                      this, [this] { return coin; }, [this](int v) { coin = v; }, coinTarget, kCountUpSeconds)
                      .onComplete([self = Ref<UiManager>(this)] {
                          if (!self) return;
                          // Lands exactly on the target before saving, whatever the last tween
                          // step gave.
                          self->coin = self->coinTarget;
                          SaveStore::instance().save(kCoinsKey, self->coin);
                      });
}

// Pays c coins and flies images for them. status picks the follow-up in delayFinish, shop also
// flashes the shop's counter, justShowTheCoinsThanks leaves the follow-up out, and baloonGift
// sends one image. Callers show the block panel themselves when the player must wait.
Sequence UiManager::AnimateCoin(int c, int status, bool shop, bool justShowTheCoinsThanks, bool baloonGift) {
    CoinCollecting = true;
    refreshCoinTexts();
    const Color green = Color::fromHex(0x45d16b);
    if (Text* t = CoinUITxt.get()) {
        tween::color(t, green, 1.0f).setLoops(2, LoopType::Yoyo);
        tween::color(t, green, 0.5f).setLoops(2, LoopType::Yoyo);
    }
    if (status == kCoinsThenUnblock && shop && ShopManager::Instance)
        if (Text* t = ShopManager::Instance->CoinText.get()) tween::color(t, green, 0.5f).setLoops(2, LoopType::Yoyo);
    // The money is booked here, before and apart from the images, so a level with no coin holder
    // or target still pays in full.
    countUpCoins(c);
    int n = coinLen;
    // With 20 images, a reward of 25 flies 10 and one of 150 flies 20.
    if (c < kFewCoins) n /= 2;
    if (baloonGift) n = 1;
    // Needed for the balloon too: it asks for one image even when the list is empty.
    n = std::min(n, static_cast<int>(coins.size()));
    for (int i = 0; i < n; ++i) {
        Transform* ct = coins[static_cast<std::size_t>(i)].get();
        if (ct && TargetPos) {
            ct->gameObject()->setActive(true);
            // The starting place is noted at launch, because the same image is used again for the
            // next reward.
            const Vec3 home = ct->position();
            TweenSequence seq = tween::sequence(ct->gameObject());
            seq.append(tween::scale(ct, 1.0f, _scaleSpeed));
            seq.append(tween::move(ct, TargetPos->position(), _moveSpeed).setEase(Ease::Linear));
            seq.appendCallback([self = Ref<UiManager>(this)] {
                if (self) self->CoinReach();
            });
            // Shrinks to nothing before the jump home, so the way back is not seen.
            seq.append(tween::scale(ct, 0.0f, 0.1f));
            seq.append(tween::move(ct, home, 0.01f));
        }
        // Spaces the launches; it also runs for a coin that could not fly, which keeps the timing
        // the same.
        co_await wait(_spawnDelay);
    }
    if (!justShowTheCoinsThanks) startSequence(delayFinish(status));
}

Sequence UiManager::delayFinish(int status) {
    // With 10 images this ends about 10 * 0.05 + 2 = 2.5 s after the payout began, past the 2 s
    // count-up that saves the total.
    co_await wait(kFollowUpDelay);
    // Stops the refresh in update for every status, before the follow-up acts.
    CoinCollecting = false;
    switch (status) {
    case kCoinsThenNextLevel:
    case kExtraCoinsThenNextLevel: OnFinishBtnClick(true); break;
    case kCoinsThenUnblock: showPanel(kBlockPanel, false); break;
    case kCoinsThenCloseGift:
        // The gift panel is told to close before the level is left; without one the level is left
        // all the same.
        if (kGiftPanel < static_cast<int>(UiPanel.size()) && UiPanel[kGiftPanel])
            if (auto* gift = UiPanel[kGiftPanel]->gameObject()->getComponent<GiftPanelManager>()) gift->OffThis();
        OnFinishBtnClick(true);
        break;
    default: break;
    }
}

// Runs once per image as it reaches the target, giving each landing its own light buzz and sound.
void UiManager::CoinReach() {
    VibrationManager::DoVibrateOnLevel(vibration::Light);
    AudioManager::PlayOnLevel(sound_id::CoinReachesCounter);
}

// Pays 150 free coins and then lifts the block panel again. status here is not a follow-up code:
// any value but 0 makes the shop's counter flash as well.
void UiManager::CoinCollecct(int status) {
    showPanel(kBlockPanel, true);
    if (CoinParent) CoinParent->gameObject()->setActive(true);
    AudioManager::PlayOnLevel(sound_id::CoinsCountUp);
    startSequence(AnimateCoin(kFreeCoins, kCoinsThenUnblock, status != 0, false, false));
}

int UiManager::EndLevelReward() {
    showPanel(kBlockPanel, true);
    static constexpr int kGiftAmounts[] = {50, 60, 70, 80, 90, 100, 110, 120, 130, 140};
    if (CoinParent) CoinParent->gameObject()->setActive(true);
    AudioManager::PlayOnLevel(sound_id::CoinsCountUp);
    // The upper bound is left out of the draw, so the index runs from 0 to 9 and each amount from
    // 50 to 140 can come up.
    const int amount = kGiftAmounts[Random::range(0, static_cast<int>(std::size(kGiftAmounts)))];
    startSequence(AnimateCoin(amount, kCoinsThenCloseGift, false, false, false));
    // The caller gets the amount at once, while the count-up is still running.
    return amount;
}

// The follow-up is left out for this and the balloon, so the status they pass has no effect and
// the level goes on.
void UiManager::GiftCoinBoxExplode() { startSequence(AnimateCoin(kGiftBoxCoins, kCoinsThenCloseGift, false, true, false)); }
void UiManager::GiftCoinBalloonExplode() {
    startSequence(AnimateCoin(kGiftBalloonCoins, kCoinsThenCloseGift, false, true, true));
}

// Leaves the level through the fade: true for the next level, false to play this one again. The
// block panel goes up first so that nothing else can be pressed through it.
void UiManager::OnFinishBtnClick(bool next) {
    showPanel(kBlockPanel, true);
    OnFinishAdFinish(next);
}

void UiManager::OnFinishAdFinish(bool next) {
    if (FadeManager* fade = FadeManager::instance.get()) fade->Fade(FadeManager::kCover, next);
    else log::warningOn(gameObject(), "no FadeManager in the level; the menu cannot leave it");
}

void UiManager::OnSkipBtnClick() {
    // Puts the canvas back over the whole screen before the fade starts.
    ToggleShopCam(false);
    OnFinishBtnClick(true);
}

void UiManager::OnSkipAddComplete() { OnFinishBtnClick(true); }

void UiManager::OnRestartBtnClick() {
    // Restart can come from the pause panel, where sound and time are stopped. Both are global, so
    // they are released before leaving.
    AudioListener::setPause(false);
    Time::setTimeScale(1);
    OnFinishBtnClick(false);
}

// Goes on after the fade: 1 opens the new-gun offer, another value opens the gift panel in levels
// that have one. The block panel that went up before the fade is lifted first, or the offer's
// claim button would refuse the press.
void UiManager::FadeBackToMenu(int c) {
    log::debug("menu: back from the fade with {}", c);
    showPanel(kBlockPanel, false);
    if (c == 1) {
        if (TakeNewGun::Instance) TakeNewGun::Instance->ChangeCam();
        setActive(NewGunUiPanel, true);
        startSequence(DelayNoThanks());
    } else if (GX_LevelInfo::instance && GX_LevelInfo::instance->showGiftPanel) {
        showPanel(kGiftPanel, true);
    }
}

// Holds the skip button back for 4 s after the offer opens, then shows it and scales it up. An
// offer without that button is left as it is.
Sequence UiManager::DelayNoThanks() {
    co_await wait(kSkipGunDelay);
    if (static_cast<int>(_takeNewGunBtns.size()) > kSkipGunButton && _takeNewGunBtns[kSkipGunButton]) {
        Transform* skip = _takeNewGunBtns[kSkipGunButton]->transform();
        skip->gameObject()->setActive(true);
        tween::scale(skip, 1.0f, 0.1f).setEase(Ease::InOutBounce);
    }
}

// Takes the gun the preview shows, or gun 0 when there is no preview. The block panel keeps a
// second press from claiming again.
void UiManager::OnClaimGunClick() {
    if (BlockPanelStatus()) return;
    QZ_AnalyticsEvents::ClickOnVideo();
    OnClaimGunFinishAd(TakeNewGun::Instance ? TakeNewGun::Instance->GunID : 0);
    VibrationManager::DoVibrateOnLevel(vibration::Strong);
    ToggleShopCam(false);
}

void UiManager::OnClaimGunFinishAd(int GunId) {
    QZ_AnalyticsEvents::FinishVideo();
    showPanel(kBlockPanel, true);
    if (PlayerManager* loadout = PlayerManager::Instance.get()) loadout->AddMoreGun(GunId);
    // The claimed gun's id is saved before the fade, so the choice is stored by the time the level
    // is left.
    SaveStore::instance().save(save_key::PlayerId, GunId);
    AudioManager::PlayOnLevel(sound_id::RewardClaimed);
    OnFinishAdFinish(true);
}

// Declines the offer: the fade to the next level starts and the preview and panel are closed, with
// nothing added to the loadout or saved.
void UiManager::OnSkipGunClick() {
    showPanel(kBlockPanel, true);
    OnFinishAdFinish(true);
    if (TakeNewGun::Instance) TakeNewGun::Instance->DisThis();
    setActive(NewGunUiPanel, false);
}

// ---------------------------------------------------------------------------------------------
// Start-screen pop-ups

void UiManager::CheckCartChance() { startSequence(CartChance()); }

// Decides on the start screen's pop-ups. It waits for Init in steps of 0.1 s, since a cut scene
// can put Init off for long.
Sequence UiManager::CartChance() {
    while (!InitComplete) co_await wait(0.1f);
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    // The panel comes 1 to 1.5 s later, so DelayRndItemPanel checks the conditions afresh.
    if (info && info->showRandomPanel) invoke(&UiManager::DelayRndItemPanel, Random::range(1.0f, 1.5f));
    if (Random::range(0, 100) <= kShopHintChance && info && info->showShopPanel && ShopHint) {
        ShopHint->setActive(true);
        pulse(ShopHint->transform(), 1.2f, 0.25f);
    }
}

void UiManager::DelayRndItemPanel() {
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    // By now the player may have started play or opened a screen. OnPlayBtn hides playBtn, so a
    // visible one means the start screen is still up.
    if (!playBtn || !playBtn->activeSelf() || panelShown(kShopPanel) || panelShown(kFurtherPanel)) return;
    if (!info || !info->showRandomPanel) return;
    RandomGunManager* panel = RandomItemPanel.get();
    if (panel && panel->CheckVisibale()) {
        panel->gameObject()->setActive(true);
    } else {
        // Fewer than three prizes to offer: the panel stays hidden.
        showPanel(kBlockPanel, false);
    }
}

// Ties names in the level data to members. The strings are what the data is matched by, odd
// spellings included, so a member can be renamed freely but its string cannot without changing the
// data.
RR_REGISTER_COMPONENT(UiManager, t) {
    t.field("LevelHolderPranceSprite", &UiManager::LevelHolderPranceSprite);
    t.field("PranceSprite", &UiManager::PranceSprite);
    t.field("UiPanel", &UiManager::UiPanel);
    t.field("_startPanelBtns", &UiManager::_startPanelBtns);
    t.field("_gamePlayBtns", &UiManager::_gamePlayBtns);
    t.field("RandomItemPanel", &UiManager::RandomItemPanel);
    t.field("soundUI", &UiManager::soundUI);
    t.field("trackingUI", &UiManager::trackingUI);
    t.field("vibrateUI", &UiManager::vibrateUI);
    t.field("handUI", &UiManager::handUI);
    t.field("LevelHolderUI", &UiManager::LevelHolderUI);
    t.field("LosePranceUI", &UiManager::LosePranceUI);
    t.field("logoUI", &UiManager::logoUI);
    t.field("CoinUITxt", &UiManager::CoinUITxt);
    t.field("LevelTxt", &UiManager::LevelTxt);
    t.field("_powerEnable", &UiManager::_powerEnable);
    t.field("shopBtn", &UiManager::shopBtn);
    t.field("Items", &UiManager::Items);
    t.field("playBtn", &UiManager::playBtn);
    t.field("NewGunUiPanel", &UiManager::NewGunUiPanel);
    t.field("ShopHint", &UiManager::ShopHint);
    t.field("UpgradeHint", &UiManager::UpgradeHint);
    t.field("speedSlider", &UiManager::speedSlider);
    t.field("soundOn", &UiManager::soundOn);
    t.field("soundOff", &UiManager::soundOff);
    t.field("vibrateOn", &UiManager::vibrateOn);
    t.field("vibrateOff", &UiManager::vibrateOff);
    t.field("playerMovement", &UiManager::playerMovement);
    t.field("_ropeGun", &UiManager::_ropeGun);
    // These methods can be called by name from the level data, for example by a button, so one
    // that looks uncalled in the code may still be in use.
    t.action("OnSettingClick", &UiManager::OnSettingClick);
    t.action("OnSoundClick", &UiManager::OnSoundClick);
    t.action("OnVibrateClick", &UiManager::OnVibrateClick);
    t.action("OnPlayBtn", &UiManager::OnPlayBtn);
    t.action("OnPauseClick", &UiManager::OnPauseClick);
    t.action("OnShopClick", &UiManager::OnShopClick);
    t.action("ToggleShopCam", &UiManager::ToggleShopCam);
    t.action("OnSuperPowerClick", &UiManager::OnSuperPowerClick);
    t.action("OnSpecialPowerClick", &UiManager::OnSpecialPowerClick);
    t.action("BlockUiPanel", &UiManager::BlockUiPanel);
    t.action("CheckCoinShop", &UiManager::CheckCoinShop);
    t.action("OnNormalCoinClick", &UiManager::OnNormalCoinClick);
    t.action("OnExtraCoinClick", &UiManager::OnExtraCoinClick);
    t.action("CoinCollecct", &UiManager::CoinCollecct);
    t.action("GiftCoinBoxExplode", &UiManager::GiftCoinBoxExplode);
    t.action("GiftCoinBalloonExplode", &UiManager::GiftCoinBalloonExplode);
    t.action("OnFinishBtnClick", &UiManager::OnFinishBtnClick);
    t.action("OnSkipBtnClick", &UiManager::OnSkipBtnClick);
    t.action("OnSkipAddComplete", &UiManager::OnSkipAddComplete);
    t.action("OnRestartBtnClick", &UiManager::OnRestartBtnClick);
    t.action("OnClaimGunClick", &UiManager::OnClaimGunClick);
    t.action("OnSkipGunClick", &UiManager::OnSkipGunClick);
    t.action("EnableIt", &UiManager::EnableIt);
}

} // namespace rr
