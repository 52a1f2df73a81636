/*
 * Switches cameras by rewriting priorities and remembers the current camera with its main-camera
 * flag, which later calls and the rig read. Shaking works apart from that state, on whichever
 * camera is passed in.
 */
#include "services/GX_CameraManager.h"

#include "level/GameManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

void GX_CameraManager::awake() {
    instance = this;
    virtualCameras.clear();
    for (VirtualCamera* v : findObjectsOfType<VirtualCamera>()) virtualCameras.emplace_back(v);
}

void GX_CameraManager::ChangeVirtualCamera(VirtualCamera* virtualCamera, bool isMainCam) {
    // Lowering comes before raising so that passing the current camera again leaves it at
    // activeCamera, not at diactiveCamera.
    if (currentVirtualCamera) currentVirtualCamera->priority = diactiveCamera;
    if (virtualCamera) virtualCamera->priority = activeCamera;
    currentVirtualCamera = virtualCamera;
    isMainCamera_ = isMainCam;
}

// Acts on the camera last given to ChangeVirtualCamera; before the first such call there is none
// and nothing is set.
void GX_CameraManager::SetVirtualCameraInfo(Transform* follow, Transform* lookAt) {
    SetVirtualCameraInfo(follow, lookAt, currentVirtualCamera.get());
}

void GX_CameraManager::SetVirtualCameraInfo(Transform* follow, Transform* lookAt, VirtualCamera* virtualCamera) {
    if (!virtualCamera) return;
    virtualCamera->follow = follow;
    virtualCamera->lookAt = lookAt;
}

namespace {
Sequence resetNoise(Ref<VirtualCamera> cam) {
    co_await wait(0.1f);
    // The camera can be destroyed during the wait, so both it and its noise are looked up afresh.
    if (cam)
        if (CameraNoise* noise = cam->noise()) noise->amplitudeGain = 0;
}
} // namespace

void GX_CameraManager::CameraShack(VirtualCamera* virtualCamera) {
    if (!virtualCamera) return;
    CameraNoise* noise = virtualCamera->noise();
    if (!noise) return;
    noise->amplitudeGain = 3;
    if (GameManager::instance) GameManager::instance->startSequence(resetNoise(Ref<VirtualCamera>(virtualCamera)));
}

RR_REGISTER_COMPONENT(GX_CameraManager, t) {
    t.field("activeCamera", &GX_CameraManager::activeCamera);
    t.field("diactiveCamera", &GX_CameraManager::diactiveCamera);
}

} // namespace rr
