#pragma once
// The gift panel (the menu's panel 8), opened after a won level that offers it: a spinning 3D
// gift box in front of the menu camera, the coin balance, a claim button and, after 4 s, a
// decline button. Claiming opens the box and pays a random 50 to 140 coins through the menu's
// coin flight, after which the next level loads; declining loads it at once.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/sequence/Sequence.h"

namespace rr {

class Animator;
class Button;
class RotatorD;
class Text;

class GiftPanelManager : public Component {
public:
    static inline Ref<GiftPanelManager> Instance;

    // Child positions the code reads.
    static constexpr int kTitleChild = 1;        // of the panel
    static constexpr int kClaimChild = 2;
    static constexpr int kNoThanksChild = 3;
    static constexpr int kCoinHolderChild = 4;   // its child 0 is the coin text
    static constexpr int kGiftItemsChild = 2;    // of shop3DItems
    static constexpr int kGiftModelChild = 0;    // of the gift set-up
    static constexpr int kOpenBurstChild = 1;
    static constexpr float kNoThanksDelay = 4.0f;

    // --- Runtime state (taken at set-up by child position) ---
    Ref<Button> ClaimBtn;
    Ref<Button> NoThanks;                 // hidden until 4 s have passed
    Ref<GameObject> GiftItems;            // the 3D gift set-up
    Ref<Animator> GiftAnimator;           // opens on the trigger "open"
    Ref<RotatorD> giftRotator;            // the gift model and its spin
    Ref<GameObject> openPrt;              // the opening burst
    Ref<Text> CoinHolderTXT;              // the balance; the menu refreshes it while coins count up
    Ref<Text> GiftTitle;                  // shows the amount won
    bool claimClicked = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void Init();
    Sequence DelayNoThanks();
    void OnClaimGiftClick();
    Sequence delayOpen();
    void OnNoThanksBtnClick();
    void OffThis();
};

} // namespace rr
