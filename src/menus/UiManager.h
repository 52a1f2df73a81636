#pragma once
// The level's menu: the start screen turning into the gameplay HUD when play starts, the super
// power button, and the finish of the level.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/Sprite.h"

#include <vector>

namespace rr {

class Button;
class GunMovement;
class Image;
class RopeGun;

class UiManager : public Component {
public:
    static inline Ref<UiManager> instance;

    std::vector<Ref<Transform>> UiPanel;      // the screen panels by index (level data)
    std::vector<Ref<Button>> _gamePlayBtns;   // HUD buttons; entry 1 is the super power button
    Ref<Transform> _powerEnable;              // the power-armed badge
    Ref<GameObject> logoUI;
    Ref<Image> handUI;
    Ref<GameObject> Items;
    Ref<GameObject> playBtn;
    Ref<GunMovement> playerMovement;
    Ref<RopeGun> _ropeGun;
    int coin = 0;
    bool FinishGame = false;
    bool SettingOn = false;
    bool InitComplete = false;

    void awake() override;

    // Play: enables the ragdolls and the run, shrinks the start screen away, then UiTweenComplete.
    void OnPlayBtn();
    void UiTweenComplete();
    Sequence delayForceOffUI();
    // 1 = won, 2 = lost.
    void LevelFinish(int id);
    void ShowFinishPanel();
    void HasPower();
    void ChangePowerSprite(const SpriteRef& sprite);
    float GetCameraY() const;

private:
    void showPanel(int index, bool show);
};

} // namespace rr
