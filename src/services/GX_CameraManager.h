#pragma once
// Decides which virtual camera of the camera rig is live (by priority), points it at the rig,
// and shakes a camera briefly.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class VirtualCamera;

class GX_CameraManager : public Component {
public:
    static inline Ref<GX_CameraManager> instance;

    // --- Level data (scene-file fields) ---
    int activeCamera = 10;                          // priority of the live camera
    int diactiveCamera = 0;                         // priority of the camera being replaced

    // --- Runtime state ---
    std::vector<Ref<VirtualCamera>> virtualCameras; // every virtual camera of the scene (at creation)
    Ref<VirtualCamera> currentVirtualCamera;

    // The live camera is the gameplay camera; the rig moves only while it is.
    bool isMainCamera() const { return isMainCamera_; }

    void awake() override;
    void ChangeVirtualCamera(VirtualCamera* virtualCamera, bool isMainCam);
    void SetVirtualCameraInfo(Transform* follow, Transform* lookAt);
    void SetVirtualCameraInfo(Transform* follow, Transform* lookAt, VirtualCamera* virtualCamera);
    // Noise amplitude 3 for 0.1 s (the wait runs on the game manager).
    static void CameraShack(VirtualCamera* virtualCamera);

private:
    bool isMainCamera_ = false;
};

} // namespace rr
