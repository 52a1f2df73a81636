/*
 * Publishes the settings and scene references of a level through one static instance. awake sets
 * that instance, finds the stage registry and the ends of the route, and then has the registry
 * number its enemies. start passes the gameplay virtual camera to the camera manager. Users of the
 * instance test it for null, since a scene may have no such component.
 */
#include "level/GX_LevelInfo.h"

#include "level/GX_WaypointInfo.h"
#include "platform/core/GameObject.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/TypeRegistry.h"
#include "services/GX_CameraManager.h"

namespace rr {

void GX_LevelInfo::awake() {
    instance = this;
    waypointInfo = gameObject()->getComponent<GX_WaypointInfo>();
    if (_wayPointParent) {
        const int n = _wayPointParent->childCount();
        startPoint = _wayPointParent->getChild(0);
        // The winning stop is the last but one child: with six waypoints it is child 4. The index
        // is valid only if the parent has at least two children.
        lastPoint = _wayPointParent->getChild(n - 2);
    }
    // The registry reads this description, so it registers once the instance is published.
    if (waypointInfo) waypointInfo->RegisterStages();
}

void GX_LevelInfo::start() {
    if (GX_CameraManager::instance && mainVirtualCamera)
        GX_CameraManager::instance->ChangeVirtualCamera(mainVirtualCamera.get(), true);
}

// shopOn switches prtCamera and prtOn switches uiCamera, so go by the body and not by the
// parameter names. A call sets all three: CameraOn(true, false, true) leaves the main and UI
// cameras on and prtCamera off.
void GX_LevelInfo::CameraOn(bool mainOn, bool shopOn, bool prtOn) {
    if (mainCamera) mainCamera->setEnabled(mainOn);
    if (prtCamera) prtCamera->setEnabled(shopOn);
    if (uiCamera) uiCamera->setEnabled(prtOn);
}

Camera* GX_LevelInfo::GetUICamera() const { return uiCamera.get(); }
Camera* GX_LevelInfo::GetMainCamera() const { return mainCamera.get(); }

// instance, waypointInfo, startPoint and lastPoint are not registered, because awake fills them.
RR_REGISTER_COMPONENT(GX_LevelInfo, t) {
    t.field("isBossLevel", &GX_LevelInfo::isBossLevel);
    t.field("levelIndex", &GX_LevelInfo::levelIndex);
    t.field("coinEnable", &GX_LevelInfo::coinEnable);
    t.field("bulletSpeedController", &GX_LevelInfo::bulletSpeedController);
    t.field("changeGunController", &GX_LevelInfo::changeGunController);
    t.field("cameraVirtualRig", &GX_LevelInfo::cameraVirtualRig);
    t.field("stayAliveFootless", &GX_LevelInfo::stayAliveFootless);
    t.field("_enemyParent", &GX_LevelInfo::_enemyParent);
    t.field("_wayPointParent", &GX_LevelInfo::_wayPointParent);
    t.field("disableEnemies", &GX_LevelInfo::disableEnemies);
    t.field("enableEnemiesWayPointCount", &GX_LevelInfo::enableEnemiesWayPointCount);
    t.field("randomSuperPower", &GX_LevelInfo::randomSuperPower);
    t.field("uiCamera", &GX_LevelInfo::uiCamera);
    t.field("mainCamera", &GX_LevelInfo::mainCamera);
    t.field("prtCamera", &GX_LevelInfo::prtCamera);
    t.field("mainVirtualCamera", &GX_LevelInfo::mainVirtualCamera);
    t.field("showRandomPanel", &GX_LevelInfo::showRandomPanel);
    t.field("showShopPanel", &GX_LevelInfo::showShopPanel);
    t.field("shop3DItems", &GX_LevelInfo::shop3DItems);
    t.field("showGiftPanel", &GX_LevelInfo::showGiftPanel);
    t.field("activeSuperPower", &GX_LevelInfo::activeSuperPower);
    t.field("winEvent", &GX_LevelInfo::winEvent);
}

} // namespace rr
