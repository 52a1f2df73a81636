#pragma once
// One tab page of the shop: a grid of item buttons (guns by rig id, or rope colours by
// projectile id) showing which are owned (no lock badge, a gentle pulse) and which is chosen,
// and the random unlock: a fixed price buys a short roulette over the locked items that ends by
// unlocking, choosing and saving one of them.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/Sprite.h"

#include <vector>

namespace rr {

class Button;

class ShopPanelManager : public Component {
public:
    // Child positions the code reads.
    static constexpr int kUnlockButtonChild = 1;   // of the page
    static constexpr int kItemIconChild = 0;       // of an item; the lock badge is its child 0
    static constexpr int kItemSelectedChild = 1;   // of an item: the chosen-item mark, when there is one

    // --- Level data ---
    bool GunPanel = true;                    // the gun grid (false: the rope grid)
    int CoinNeed = 100;                      // price of one random unlock
    Ref<Transform> ContentGM;                // the grid's content; its buttons are the items
    Ref<GameObject> NotEoughCoinGM;          // shown when the price cannot be paid
    TemplateRef itemBlueprint;               // the item CreateItems copies (none: items are authored)
    Ref<Transform> itemParent;               // where created items go
    SpriteRef legendarySprite, commonSprite; // item frames for legendary and common guns

    // --- Runtime state ---
    std::vector<Ref<Button>> PanelItems;     // item index = gun id or projectile id
    Ref<Transform> unlockBtn;
    std::vector<Ref<GameObject>> LockGm;     // per item: its lock badge (shown = locked)
    std::vector<int> LockID;                 // item order for the roulette
    bool firstTime = true;                   // not set up yet

    void start() override;
    void onEnable() override;

    void CreateItems();
    void Init();
    Sequence startAnimDelay(bool gunPanel);
    void OnGunItemClick(int GunID);
    void OnProjecctileItemClick(int pID);
    void OnUnlockBtnClick();
    Sequence UnlockRandomItem(bool Gun);
    void Shuffle();

    // Whether item k is owned, from the loadout's maps.
    bool owned(int k) const;
    bool locked(int k) const;
    // Shows the chosen-item mark on the item the loadout has chosen (gun or rope), only there.
    void refreshSelection();

private:
    void startIdlePulse(int k, float ySize);
    int pulseId() const;
};

} // namespace rr
