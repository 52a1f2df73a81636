/*
 * Eases the main camera after a root transform, either on a mouse-driven orbit or at a fixed
 * offset. Mouse input is summed into two angles every frame in update, and fixedUpdate turns them
 * into a position and a facing at the physics rate. Nothing moves until both the camera and the
 * root exist.
 */
#include "weapon/CameraController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/TypeRegistry.h"

#include <algorithm>

namespace rr {

void CameraController::start() {
    // The runtime has no pointer lock; the orbit reads the mouse axes all the same.
    cam = Camera::main();
    if (Camera* c = cam.get()) offset = c->transform()->position();
}

void CameraController::update() {
    currentX += Input::getAxis("Mouse X") * rotateSpeed;
    currentY += Input::getAxis("Mouse Y") * rotateSpeed;
    // The clamp also moves the initial 0 into range: with the default bounds the first frame sets
    // it to -10, a pitch of 10 degrees.
    currentY = std::clamp(currentY, minAngle, maxAngle);
}

void CameraController::fixedUpdate() {
    Camera* c = cam.get();
    Transform* root = APRRoot.get();
    if (!c || !root) return;
    Transform* t = c->transform();
    const Vec3 target = root->position();
    if (rotateCamera) {
        dir = Vec3(0, 0, -distance);
        // With distance 10 and currentY -30 the pitch is 30, which puts the camera 5 above the
        // root and about 8.7 behind it.
        rotation = math::euler(-currentY, currentX, 0);
        // At smoothness 0.15 each step closes 15 percent of the remaining gap, so about a fifth is
        // left after ten steps.
        t->setPosition(math::lerp(t->position(), target + rotation * dir, smoothness));
        t->lookAt(target);
    } else {
        t->setPosition(math::lerp(t->position(), target + offset, smoothness));
        const Vec3 look = target - t->position();
        // A camera sitting on the root has no direction to look along, so it keeps its rotation.
        if (glm::dot(look, look) > 1e-12f)
            t->setRotation(math::slerp(t->rotation(), math::lookRotation(look), smoothness));
    }
}

RR_REGISTER_COMPONENT(CameraController, t) {
    t.field("APRRoot", &CameraController::APRRoot);
    t.field("distance", &CameraController::distance);
    t.field("smoothness", &CameraController::smoothness);
    t.field("rotateCamera", &CameraController::rotateCamera);
    t.field("rotateSpeed", &CameraController::rotateSpeed);
    t.field("minAngle", &CameraController::minAngle);
    t.field("maxAngle", &CameraController::maxAngle);
}

} // namespace rr
