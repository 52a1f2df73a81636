#pragma once
// The upgrade screen: a fixed price buys one step of the loadout's upgrade (more shot power, a
// shorter fire delay, one more level), up to level 30; and free coins. While it is open the menu
// canvas renders through the menu camera, so the upgrade burst plays behind it.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <vector>

namespace rr {

class Button;
class Image;
class ParticleSystem;
class Text;

class UpgradeManager : public Component {
public:
    static constexpr int kMaxLevel = 30;
    // shop3DItems' child 4's child 0 holds the upgrade burst.
    static constexpr int kEffectsChild = 4;
    static constexpr int kUpgradeEffectChild = 0;

    // --- Level data ---
    Ref<Button> UpgradeBtn;
    Ref<Transform> NotEoughCoinGM;       // shown when the price cannot be paid
    std::vector<Ref<Image>> UpgradeImg;  // the three upgrade icons
    Ref<Text> PlayerLevelTXT;            // "Level " and the upgrade level
    int CoinNeed = 100;                  // price of one upgrade, the same at every level
    Ref<GameObject> UpgradeHint;         // the start screen's upgrade hint, hidden on opening
    Ref<Text> StatsTXT;                  // the figures an upgrade changes (optional)

    // --- Runtime state ---
    Ref<ParticleSystem> effect;          // the upgrade burst

    void onEnable() override;
    void onDisable() override;
    void start() override;

    void OnUpgradeClick();
    void OnFreeCoinBtnClick();
    void OnFreeCoinFinishAd();

private:
    void showLevel();
};

} // namespace rr
