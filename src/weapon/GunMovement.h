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
    // --- Level data (scene-file fields) ---
    float movementMultiplier = 1;      // factor on the travel speed
    bool look = false;                 // the rig turns at all
    float rotSpeed = 0;                // fraction of the remaining turn per second
    float TweenSpeed = 0;              // kept by the scene format; nothing reads it
    float _ignoreDistance = 0;         // enemies farther than this are not turned to
    LayerMask groundLayer;             // ground for the travel sound
    // The catalogue copies below are written by the loadout; a rig may also be authored with them.
    std::string gunName;
    GunType type = GunType::Crossbow;  // read by the gun and the loadout

    // --- Runtime state ---
    static inline Ref<GunMovement> instance; // the rig most recently enabled
    // Raised with each stop the rig leaves. A static shared by every rig: the stage registry
    // subscribes once and hears whichever rig is in play. A new runtime starts it empty.
    static inline Event<int> OnReachedPoint;
    static inline const std::string DOOR = "door"; // object name of door triggers
    static inline const std::string BOX = "Box";   // tag of boxes the rig clears
    // Further catalogue copies (the loadout), read by the shop and the random item panel.
    SpriteRef sprite;                  // gun icon
    bool isLegendary = false;
    bool inRandomPanel = false;
    std::vector<Ref<BaseSuperPower>> superPowers;
    Ref<Transform> MyTransform;        // the rig's transform, cached at set-up
    Ref<AudioSource> audioSource;      // the travel sound; only its volume changes here
    std::vector<Ref<Transform>> waypoints; // the chain, in order
    bool move = false;                 // travelling
    int i = 0;                         // index of the waypoint the rig heads for (p + 1 at stop p)
    int len = 0;                       // number of waypoints
    int _winLen = 0;                   // len - 1
    float MoveSpeed = 16;              // world units per second (set at set-up)
    bool ShouldStop = true;            // travel and turning run only while set (walls clear it)
    // The wall holding the rig at its stop, while one does. Look-ats toward anything else leave
    // the rig facing it: a hostage or flying man of the same stop starts its look-at in the same
    // frame, and whichever turned the rig last would otherwise leave the wall off screen for good.
    Ref<GameObject> heldBy;
    bool Finish = false;               // every enemy is down (set by the game manager)
    bool OnGround = false;             // nothing sets or reads it
    // Turning toward the nearest living enemy.
    std::vector<Ref<Enemy>> _enemys;          // every enemy of the level, in child order
    std::vector<Ref<Transform>> _enemyBody;   // each one's body part
    int enemyLen = 0;
    Ref<Transform> _enemyTarget;       // body of the nearest living enemy of the last search
    float _minDis = 0;                 // smallest distance of the last search
    float _distance = 0;               // distance of the enemy examined last
    Vec3 dir{0};                       // last look direction
    Quat rot{1, 0, 0, 0};              // last target rotation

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
