#pragma once
// The level's description: its settings and the scene references other components reach through
// GX_LevelInfo::instance (waypoints, enemies, cameras, which meta-game panels are offered).

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/SceneEvent.h"

namespace rr {

class Camera;
class VirtualCamera;
class GX_WaypointInfo;

class GX_LevelInfo : public Component {
public:
    static inline Ref<GX_LevelInfo> instance;

    // --- Level data (scene-file fields) ---
    bool isBossLevel = false;
    int levelIndex = 0;                   // 1-based level number shown and saved
    bool coinEnable = true;               // popped balloons give gift coins
    bool bulletSpeedController = true;    // the start screen shows the projectile speed slider
    bool changeGunController = true;      // keys 1 and 2 swap guns before play
    bool cameraVirtualRig = true;         // deaths report to the registry; enemies restore the gameplay camera
    bool stayAliveFootless = false;       // losing both feet does not kill
    Ref<Transform> _enemyParent;          // parent of every enemy of the level
    Ref<Transform> _wayPointParent;       // parent of the waypoints, in chain order
    bool disableEnemies = false;          // hide the enemies of later stages until the rig approaches
    int enableEnemiesWayPointCount = 1;   // how many stops ahead a hidden stage is revealed
    bool randomSuperPower = false;        // the super power is drawn from all, not the gun's own
    Ref<Camera> uiCamera;                 // renders the menu canvas when it is in camera space
    Ref<Camera> mainCamera;               // gameplay camera; its yaw turns the head-shot praise
    Ref<Camera> prtCamera;                // second camera, switched by CameraOn's shopOn
    Ref<VirtualCamera> mainVirtualCamera; // the gameplay virtual camera
    bool showRandomPanel = true;          // the random item panel may pop up
    bool showShopPanel = true;            // the shop button works and the shop may pop up
    Ref<GameObject> shop3DItems;          // holder of the menus' 3D preview set-ups, by child index
    bool showGiftPanel = true;            // the gift panel is offered
    bool activeSuperPower = true;         // the HUD shows the super power control
    SceneEvent winEvent;                  // raised when a won level's finish panel shows

    // --- Runtime state (filled at creation) ---
    Ref<GX_WaypointInfo> waypointInfo;    // the stage registry on the same object
    Ref<Transform> startPoint;            // child 0 of the waypoints
    Ref<Transform> lastPoint;             // child count - 2: reaching it wins

    void awake() override;
    void start() override;

    void CameraOn(bool mainOn, bool shopOn, bool prtOn);
    Camera* GetUICamera() const;
    Camera* GetMainCamera() const;
};

} // namespace rr
