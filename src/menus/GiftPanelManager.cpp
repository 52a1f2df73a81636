/*
 * Drives the gift panel from set-up to payout. Init finds the texts, buttons and 3D gift by child
 * position, so the order of children in the scene must match the constants, and then starts the
 * timer for the decline button. A claim sets claimClicked, which shuts out the decline path, and
 * delayOpen finishes the opening and asks the menu for the reward. Declining hides the gift and
 * passes control to the menu's skip handler.
 */
#include "menus/GiftPanelManager.h"

#include "level/GX_LevelInfo.h"
#include "menus/UiManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/AudioManager.h"
#include "services/SmallEffects.h"
#include "services/VibrationManager.h"

#include <string>

namespace rr {

namespace {
constexpr int kSoundGift = 34;
constexpr int kSoundReward = 24;
constexpr int kStrong = 2;

// Null in gives null out, so lookups can be nested, as in the coin text's childOf(childOf(panel,
// 4), 0), without a test at each level.
Transform* childOf(Transform* t, int i) { return t ? t->getChild(i) : nullptr; }
template <class T>
T* componentAt(Transform* t) {
    return t ? t->gameObject()->getComponent<T>() : nullptr;
}
} // namespace

void GiftPanelManager::awake() { Instance = this; }
void GiftPanelManager::onDestroy() {
    // Only the registered panel clears the slot, so an old panel destroyed after a newer one has
    // woken leaves the newer one in place.
    if (Instance == Ref<GiftPanelManager>(this)) Instance.reset();
}

void GiftPanelManager::start() { Init(); }

void GiftPanelManager::Init() {
    GX_LevelInfo* info = GX_LevelInfo::instance.get();
    UiManager* menu = UiManager::instance.get();
    // 1. The menu camera, so the gift shows in front of the panel.
    if (info) info->CameraOn(true, true, true);
    if (AudioManager::instance) AudioManager::instance->Play(kSoundGift);
    if (menu) menu->ToggleShopCam(true);
    // 2. The texts.
    CoinHolderTXT = componentAt<Text>(childOf(childOf(transform(), kCoinHolderChild), 0));
    if (CoinHolderTXT && menu) CoinHolderTXT->text = std::to_string(menu->coin);
    GiftTitle = componentAt<Text>(childOf(transform(), kTitleChild));
    // 3. The gift set-up.
    Transform* items = info && info->shop3DItems ? childOf(info->shop3DItems->transform(), kGiftItemsChild) : nullptr;
    GiftItems = items ? items->gameObject() : nullptr;
    Transform* model = childOf(items, kGiftModelChild);
    giftRotator = componentAt<RotatorD>(model);
    if (model) model->setLocalRotation(math::euler(0, 180, 0));
    Transform* burst = childOf(items, kOpenBurstChild);
    openPrt = burst ? burst->gameObject() : nullptr;
    // Searches inactive children as well, since the gift set-up is only switched on in step 5.
    GiftAnimator = model ? model->gameObject()->getComponentInChildren<Animator>(true) : nullptr;
    if (!GiftItems) log::warningOn(gameObject(), "no gift set-up (shop3DItems' child {})", kGiftItemsChild);
    // 4. The buttons.
    ClaimBtn = componentAt<Button>(childOf(transform(), kClaimChild));
    NoThanks = componentAt<Button>(childOf(transform(), kNoThanksChild));
    if (ClaimBtn)
        ClaimBtn->onClick.addListener([self = Ref<GiftPanelManager>(this)] {
            if (self) self->OnClaimGiftClick();
        });
    else
        log::warningOn(gameObject(), "the gift panel has no claim button at child {}", kClaimChild);
    if (NoThanks)
        NoThanks->onClick.addListener([self = Ref<GiftPanelManager>(this)] {
            if (self) self->OnNoThanksBtnClick();
        });
    // 5. The gift grows in.
    if (GiftItems) {
        GiftItems->setActive(true);
        // Only the end value is given, so the growth starts from whatever scale the scene stored;
        // an object already at 1 would simply appear.
        tween::scale(GiftItems->transform(), 1.0f, 0.5f);
    }
    // 6.
    startSequence(DelayNoThanks());
}

Sequence GiftPanelManager::DelayNoThanks() {
    co_await wait(kNoThanksDelay);
    // The claim may have come during the wait; the decline button then stays hidden.
    if (!claimClicked && NoThanks) {
        NoThanks->gameObject()->setActive(true);
        tween::scale(NoThanks->transform(), 1.0f, 0.1f).setEase(Ease::InOutBounce);
    }
}

void GiftPanelManager::OnClaimGiftClick() {
    if (claimClicked) return;
    // Set before anything else, so a second click cannot start another delayOpen and with it a
    // second reward. Nothing in this class clears it.
    claimClicked = true;
    if (NoThanks) NoThanks->gameObject()->setActive(false);
    if (UiManager* menu = UiManager::instance.get()) menu->BlockUiPanel(true);
    if (AudioManager::instance) AudioManager::instance->Play(kSoundReward);
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(kStrong);
    if (ClaimBtn) ClaimBtn->interactable = false;
    if (NoThanks) NoThanks->interactable = false;
    // The spin stops before the lid opens, so the opening animation plays on a still box.
    if (giftRotator) giftRotator->setEnabled(false);
    if (giftRotator) giftRotator->Rotate = false;
    if (GiftAnimator) GiftAnimator->setTrigger("open");
    startSequence(delayOpen());
}

Sequence GiftPanelManager::delayOpen() {
    // Gives the "open" animation time to play before the burst appears and the box vanishes; the
    // shrink takes 0.01 s and so looks instant.
    co_await wait(0.6f);
    if (openPrt) openPrt->setActive(true);
    if (giftRotator) tween::scale(giftRotator->transform(), 0.0f, 0.01f);
    UiManager* menu = UiManager::instance.get();
    // The call that yields the amount goes to the menu, and its result is the number shown: 90
    // gives "90 Coins !". Without a menu the title reads 0.
    const int amount = menu ? menu->EndLevelReward() : 0;
    if (GiftTitle) GiftTitle->text = std::to_string(amount) + " Coins !";
}

void GiftPanelManager::OnNoThanksBtnClick() {
    // After a claim the decline is ignored, so the reward and the skip cannot both run.
    if (claimClicked) return;
    UiManager* menu = UiManager::instance.get();
    if (menu) menu->BlockUiPanel(true);
    if (GiftItems) GiftItems->setActive(false);
    if (menu) menu->OnSkipBtnClick();
}

void GiftPanelManager::OffThis() {
    // Undoes what the panel switched on: the input block set by either button, the shop camera
    // from Init and the gift itself.
    if (UiManager* menu = UiManager::instance.get()) {
        menu->BlockUiPanel(false);
        menu->ToggleShopCam(false);
    }
    if (GiftItems) GiftItems->setActive(false);
}

RR_REGISTER_COMPONENT(GiftPanelManager, t) {
    t.action("OnClaimGiftClick", &GiftPanelManager::OnClaimGiftClick);
    t.action("OnNoThanksBtnClick", &GiftPanelManager::OnNoThanksBtnClick);
    t.action("OffThis", &GiftPanelManager::OffThis);
}

} // namespace rr
