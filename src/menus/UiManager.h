#pragma once
// The level's menu, on the root of the shared menu canvas: the start screen set up from the
// saved profile, the gameplay HUD it turns into when play starts, pause, settings and the super
// power buttons; then the finish of the level: win and lose panels, the coin rewards with their
// coin flight, the new-gun offer, and the way out through the fade.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Sprite.h"

#include <vector>

namespace rr {

class Button;
class Canvas;
class GameManager;
class GunMovement;
class GX_SuperPowerData;
class Image;
class RandomGunManager;
class RopeGun;
class Slider;
class Text;

class UiManager : public Component {
public:
    static inline Ref<UiManager> instance;

    // Panels of UiPanel by index.
    enum Panel : int {
        kStartPanel = 0,
        kWinPanel = 1,
        kLosePanel = 2,
        kGameplayPanel = 3,    // its child kPowerBarHolder's child kPowerBarSlider is the power bar
        kShopPanel = 4,
        kStartExtrasPanel = 5,
        kBlockPanel = 6,       // the input blocker
        kPausePanel = 7,
        kGiftPanel = 8,
        kFurtherPanel = 9,     // while shown, the random item panel does not pop up
        kPanelCount = 10,
    };
    // Child positions the code reads.
    static constexpr int kPowerBarHolder = 1;
    static constexpr int kPowerBarSlider = 0;
    static constexpr int kNewGunPanelChild = 7;   // of the canvas root, on boss levels with the gift panel
    static constexpr int kClaimGunButtonChild = 2; // of the new-gun offer panel
    static constexpr int kSkipGunButtonChild = 3;
    // Buttons by index.
    static constexpr int kSuperPowerButton = 1;    // in _gamePlayBtns
    static constexpr int kPulsingStartButtons[] = {0, 5}; // in _startPanelBtns
    static constexpr int kClaimGunButton = 0;      // in _takeNewGunBtns
    static constexpr int kSkipGunButton = 1;
    // Finish codes of LevelFinish.
    static constexpr int kWon = 1;
    static constexpr int kLost = 2;
    // The follow-ups of a coin reward (AnimateCoin's status).
    static constexpr int kCoinsThenNextLevel = 0;
    static constexpr int kExtraCoinsThenNextLevel = 1;
    static constexpr int kCoinsThenUnblock = 2;
    static constexpr int kCoinsThenCloseGift = 3;

    // --- Level data ---
    SpriteRef LevelHolderPranceSprite;          // level badge art of boss levels with the gift panel
    std::vector<SpriteRef> PranceSprite;        // lose-panel character art, one per band of levels
    std::vector<Ref<Transform>> UiPanel;        // the screen panels by index (Panel)
    std::vector<Ref<Button>> _startPanelBtns;   // start-screen buttons; entries 0 and 5 pulse
    std::vector<Ref<Button>> _gamePlayBtns;     // HUD buttons; entry 1 is the super power button
    Ref<RandomGunManager> RandomItemPanel;      // the random item panel of the start screen
    Ref<Image> soundUI;                         // the two setting switches
    Ref<Image> vibrateUI;
    Ref<Image> trackingUI;                      // the stats switch (opens with the two above)
    Ref<Image> handUI;                          // the hand hint of the start screen
    Ref<Image> LevelHolderUI;                   // the level badge
    Ref<Image> LosePranceUI;                    // character art on the lose panel
    Ref<GameObject> logoUI;
    Ref<Text> CoinUITxt;                        // coin balance on the menu and HUD
    std::vector<Ref<Text>> LevelTxt;            // 0 "L/M" (M the next multiple of 5), the rest "Level L"
    Ref<Transform> _powerEnable;                // the power-armed badge beside the super power button
    Ref<Transform> shopBtn;
    Ref<GameObject> Items;                      // start-screen group hidden when play starts
    Ref<GameObject> playBtn;                    // shown while the game is on the start screen
    Ref<GameObject> NewGunUiPanel;              // the new-gun offer (the canvas root's child 7 on boss levels)
    Ref<GameObject> ShopHint;                   // pulsing hints over the shop and upgrade buttons
    Ref<GameObject> UpgradeHint;
    Ref<Slider> speedSlider;                    // the projectile speed slider of the start screen
    SpriteRef soundOn, soundOff, vibrateOn, vibrateOff;

    // --- Runtime state ---
    std::vector<Ref<Button>> _takeNewGunBtns;   // the offer's claim (0) and skip (1) buttons
    Ref<GunMovement> playerMovement;            // given by the loadout
    Ref<RopeGun> _ropeGun;
    int coin = 0;                               // the coin balance; saved by SetCoin and each count-up
    bool FinishGame = false;                    // the level has finished
    int finishCode = 0;                         // how it finished (kWon, kLost); decided once
    bool SettingOn = false;                     // the sound and vibration switches are open
    Ref<Transform> CoinParent;                  // "_COINS_": the flying coin images
    Ref<Transform> TargetPos;                   // "_COINPOS_": where they fly
    float _spawnDelay = 0.05f;                  // seconds between coin launches
    float _scaleSpeed = 0.5f;                   // seconds a coin takes to grow
    float _moveSpeed = 1.0f;                    // seconds a coin takes to fly
    std::vector<Ref<Transform>> coins;          // CoinParent's children
    bool CoinCollecting = false;                // a reward is counting up; coin texts refresh
    int coinLen = 0;
    Ref<Canvas> _canvas;
    Ref<Transform> canvas;
    bool InitComplete = false;
    int coinTarget = 0;                         // where the running count-ups end, all together
    TweenHandle coinCountUp;                    // the running count-up

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // --- Start screen and HUD ---
    void Init();
    // The cut scenes' hand-over: the start screen they kept hidden, then the menu's set-up.
    void EnableIt();
    void CheckProfile();
    void CheckCoinShop();
    void OnSettingClick();
    void OnSoundClick();
    void OnVibrateClick();
    void OnPlayBtn();
    void UiTweenComplete();
    Sequence delayForceOffUI();
    void OnPauseClick();
    void OnShopClick();
    void ToggleShopCam(bool on);
    void HasPower();
    void OnSuperPowerClick();
    void OnSpecialPowerClick();
    void ChangePowerSprite(const SpriteRef& sprite);
    void BlockUiPanel(bool status);
    bool BlockPanelStatus() const;
    void SetCoin();
    float GetCameraY() const;

    // --- Finish and rewards ---
    void LevelFinish(int id);
    void ShowFinishPanel();
    void OnNormalCoinClick();
    void OnExtraCoinClick();
    void OnExtraCoinFinishAd();
    Sequence AnimateCoin(int c, int status, bool shop, bool justShowTheCoinsThanks, bool baloonGift);
    Sequence delayFinish(int status);
    void CoinReach();
    void CoinCollecct(int status);
    int EndLevelReward();
    void GiftCoinBoxExplode();
    void GiftCoinBalloonExplode();
    void OnFinishBtnClick(bool next);
    void OnFinishAdFinish(bool next);
    void OnSkipBtnClick();
    void OnSkipAddComplete();
    void OnRestartBtnClick();
    void FadeBackToMenu(int c);
    Sequence DelayNoThanks();
    void OnClaimGunClick();
    void OnClaimGunFinishAd(int GunId);
    void OnSkipGunClick();
    void CheckCartChance();
    void DelayRndItemPanel();

    // Lose-panel art index for level L (-1 for none).
    static int LoseArtIndex(int level);
    // LevelTxt[0]'s text for level L: "L/M", M the smallest multiple of 5 at least L.
    static std::string LevelProgressLabel(int level);

private:
    // Hides the start screen while a level's cut scene plays.
    void HideForCutScene();
    bool hiddenForCutScene_ = false;
    Sequence DelayCheckCutScene(bool first);
    // A full bar's press: a random power starts, the button bounces, the badge shows it.
    void ActivateSuperPower(GameManager& gm, GX_SuperPowerData& data);
    Sequence CartChance();
    void showPanel(int index, bool show);
    bool panelShown(int index) const;
    void refreshCoinTexts();
    // Adds `c` to the balance over 2 s; overlapping rewards add up and the total is saved.
    void countUpCoins(int c);
    void OnApplicationFocus(bool focused);
    void pulse(Transform* t, float scale, float seconds);
};

} // namespace rr
