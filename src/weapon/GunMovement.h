#pragma once
// The player's rig travelling the waypoint chain: it moves from stop to stop, waits while a stop
// still holds registered enemies, turns toward the next waypoint or the nearest living enemy, and
// wins the level on reaching the second-to-last waypoint. Contacts with its trigger volume open
// doors, clear boxes and lose the level when an enemy body reaches it.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/Assets.h"
#include "platform/sequence/Sequence.h"
#include "weapon/GunTypes.h"

#include <string>
#include <vector>

namespace rr {

class AudioSource;
class BaseSuperPower;
class Enemy;

class GunMovement : public Component {
public:
    float movementMultiplier = 1;      // factor on the travel speed (level data)
    SpriteRef sprite;                  // gun icon, copied from the catalogue
    bool isLegendary = false;
    bool inRandomPanel = false;
    std::string gunName;
    GunType type = GunType::Crossbow;
    Ref<Transform> MyTransform;
    Ref<AudioSource> audioSource;      // the travel sound; only its volume changes here
    static inline Ref<GunMovement> instance; // the rig most recently enabled
    std::vector<Ref<BaseSuperPower>> superPowers;
    std::vector<Ref<Transform>> waypoints;
    bool move = false;                 // travelling
    int i = 0;                         // index of the waypoint the rig heads for
    int len = 0;                       // number of waypoints
    float MoveSpeed = 16;              // world units per second (set at set-up)
    bool look = false;                 // the rig turns at all (level data)
    float rotSpeed = 0;                // fraction of the remaining turn per second (level data)
    float TweenSpeed = 0;
    float _ignoreDistance = 0;         // enemies farther than this are not turned to (level data)
    Ref<Transform> _enemyTarget;       // body of the nearest living enemy of the last search
    Vec3 dir{0};
    Quat rot{1, 0, 0, 0};
    std::vector<Ref<Enemy>> _enemys;
    std::vector<Ref<Transform>> _enemyBody;
    int enemyLen = 0;
    int _winLen = 0;                   // len - 1
    float _minDis = 0;
    float _distance = 0;
    static inline const std::string DOOR = "door";
    static inline const std::string BOX = "Box";
    bool Finish = false;               // every enemy is down (set by the game manager)
    LayerMask groundLayer;             // ground for the travel sound (level data)
    bool OnGround = false;
    static inline Event<int> OnReachedPoint; // raised with each stop the rig leaves
    bool ShouldStop = true;            // travel and turning run only while set (walls clear it)

    void start() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Init();
    void SetEnemyTargets();
    void ReachPoint();
    Sequence DelayResume(float delay);
    void CheckAutoRun(int _posIndex);
    void LookAtMe(GameObject* obj, float time);
    void MoveOn();
    void KeepMoving(bool value);
    void ToggleEnemy(bool status);
    void DisEnemys();
    void GroundCheck();

private:
    void travelStep();
    void turningStep();
    void turnToward(const Vec3& d);
    void searchNearestEnemy();
    Sequence LookAtSequence(Ref<GameObject> obj, float time);
};

} // namespace rr
