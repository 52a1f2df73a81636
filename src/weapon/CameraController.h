#pragma once
// A development and test camera: the main camera follows a ragdoll root smoothly and, with
// rotateCamera, orbits it under the mouse (pitch held between two angles). The game's own
// camera rig (GX_CameraManager and the virtual cameras) is independent of it; a level or test
// scene that wants it carries it on an object of its own.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rr {

class Camera;

class CameraController : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<Transform> APRRoot;    // the root followed
    float distance = 10;       // orbit radius
    float smoothness = 0.15f;  // fraction of the way moved each physics step
    bool rotateCamera = true;  // orbit under the mouse; otherwise keep a fixed offset
    float rotateSpeed = 5;     // degrees per unit of mouse axis
    float minAngle = -45;      // bounds of currentY (the pitch is its negative)
    float maxAngle = -10;

    // --- Runtime state ---
    Ref<Camera> cam;           // the main camera, taken at level start
    float currentX = 0;        // yaw, degrees
    float currentY = 0;        // minus the pitch, degrees
    Quat rotation{1, 0, 0, 0};
    Vec3 dir{0};
    Vec3 offset{0};            // the camera's world position at level start (the fixed offset)

    void start() override;
    void update() override;
    void fixedUpdate() override;
};

} // namespace rr
