#pragma once
// The level's game manager: counts enemies down, knows which stops still hold living enemies
// (and so whether the rig may move on), keeps the super power bar, ends the level on a loss and
// holds the table of rope colours.

#include "level/EnemyData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/DataAsset.h"

#include <cstdint>
#include <map>
#include <vector>

namespace rr {

class Slider;
class GunMovement;
class GX_SuperPowerData;

class GameManager : public Component {
public:
    static inline Ref<GameManager> instance;

    bool loseGame = false;                    // the level is lost; set once by LoseGame
    Ref<Slider> PowerBar;                     // the on-screen super power bar (bound by the menu set-up)
    std::vector<Asset<EnemyData>> _enemyData; // kind table for kill points (level data)
    std::uint16_t EnemyDown = 0;              // enemies killed in this level
    std::vector<Color> AllColor;              // rope colours by projectile id (level data)
    std::vector<Color> RopeColors;            // colours of the owned projectiles (UpdateColor)
    int TotalEnemy = 0;                       // enemies in the level, set by the rig at play start
    bool pause = false;                       // paused from the HUD; the gun does not fire
    bool HasExpPower = false;                 // an extra power waits for the next super power press
    std::map<int, int> EnemyOnFloor;          // per stop: registered living enemies
    std::vector<bool> MoveOnNext;             // per stop: the rig may leave it
    bool InitFloor = false;                   // the floor tables exist
    Ref<GunMovement> playerMovement;          // the player's rig
    Ref<GX_SuperPowerData> _SuperPowerData;   // bar value and current super power (level data)
    bool enableARP = false;                   // enemies' active ragdolls run (set by the play button)
    bool startGame = true;                    // play is running; only then can the level be won

    void awake() override;
    void start() override;
    void onApplicationQuit() override;

    void InitEnFloor(int len);
    void InitDic(int _indexPos);
    void AutoRunThis(int _posIndex);
    void KillOneEnemy(int _enemID);
    void PowerUp(int _enemID);
    void CheckPower();
    void PowerUse();
    void LoadPower();
    void SavePower();
    void TakeSpecialPower();
    void LoseGame();
    void HitDeadPrt(Transform* hitPoint, int id, Color c, bool skeleton);
    void BarrelEXP(Transform* t, bool Pro);
    void UpdateColor(const IntBoolMap& _projectiles);
    void Upgrade(float _newPower);
    void Init();
    template <class T>
    static bool CheckNull(const T& reference) {
        return static_cast<bool>(reference);
    }

private:
    void tweenBarTo(int value);
    void pulseBar();
};

} // namespace rr
