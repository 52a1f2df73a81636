#pragma once
// The shop screen (the menu's panel 4): two tabs, guns and ropes, each a grid of items
// (ShopPanelManager), a coin counter, free coins, and behind the canvas the 3D preview of the
// chosen gun (turned by dragging) and of a rope in the chosen colour. Choices go straight to the
// loadout, which saves them.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class Button;
class ScrollRect;
class Text;

class ShopManager : public Component {
public:
    static inline Ref<ShopManager> Instance;

    // Tab and page order.
    static constexpr int kGunTab = 0;
    static constexpr int kRopeTab = 1;
    // Child positions of the preview set-up (under GX_LevelInfo.shop3DItems).
    static constexpr int kShopPreviewsChild = 0;   // of shop3DItems
    static constexpr int kGunPreviewsChild = 0;    // of the shop previews
    static constexpr int kRopePreviewChild = 1;    // of the shop previews
    static constexpr float kSelectScrollSeconds = 0.5f;

    // --- Level data ---
    Ref<Text> CoinText;                      // the shop's coin counter
    std::vector<Ref<Button>> _shopTabButtons;// 0 guns, 1 ropes
    std::vector<Ref<GameObject>> _panels;    // tab pages, same order
    std::vector<Color> btnColor;             // 0 an unselected tab, 1 the selected tab
    std::vector<Ref<ScrollRect>> scrollRect; // 0 the gun grid's view, 1 the rope grid's

    // --- Runtime state ---
    Ref<GameObject> Shop3dItemsPrnt;         // root of the shop's previews (shop3DItems' child 0)
    Ref<GameObject> ShopGun3DPrnt;           // parent of the gun previews
    Ref<GameObject> ShopRope3DPrnt;          // parent of the rope preview
    std::vector<Ref<GameObject>> ShopGun3D;  // gun previews, shown by rig id
    Ref<GameObject> ShopRope3D;              // the rope preview model
    bool FirstTime = true;                   // the set-up has not run yet

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void Init();
    void OnBackBtnClick();
    void OnGunPanelClick();
    void OnRopeBtnClick();
    void SelectTabSprite(int tabID);
    void Clear3DGun();
    void SelectGun(int GunID);
    void SelectProjectile(int pID);
    static float GetAutoScrollValue(int vl);
    void ItemRotate();
    void OnRopeDrag();
    void OnRopeDrop();
    void OnFreeCoinBtnClick();
    void OnFreeCoinFinishAd();

private:
    Sequence DelayInit();
    void showCurrentGun();
    void scrollTo(int grid, int itemId);
    void tintRope(int pID, float seconds);
};

} // namespace rr
