#include "services/FaceCamera.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

void FaceCamera::lateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    // A canvas faces along its -Z toward the viewer, so point +Z away from the camera.
    transform()->setRotation(cam->transform()->rotation());
}

RR_REGISTER_COMPONENT(FaceCamera, t) { (void)t; }

} // namespace rr
