/*
 * Finds the active cameras and converts between world, viewport and screen coordinates. Enabled
 * cameras sit in RenderWorld's list, which main and allCameras read. The screen conversions scale
 * the viewport ones by the size held in Screen, so their results follow the window.
 * viewportToWorldPoint does not invert the matrices; it rebuilds the point from the camera's axes
 * and must agree with projectionMatrix.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/window/Screen.h"

namespace rr {

Camera* Camera::main() {
    RenderWorld* w = RenderWorld::find();
    if (!w) return nullptr;
    Camera* best = nullptr;
    // The list has no fixed order, so the lowest handle index breaks ties between several tagged
    // cameras.
    for (Camera* c : w->cameras.items())
        if (c->gameObject()->compareTag("MainCamera") && (!best || c->handleIndex() < best->handleIndex())) best = c;
    return best;
}

const std::vector<Camera*>& Camera::allCameras() {
    static const std::vector<Camera*> none;
    RenderWorld* w = RenderWorld::find();
    return w ? w->cameras.items() : none;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::viewMatrix() const {
    const Transform* t = transform();
    // The pose leaves out the object's scale, so scaling a camera object does not distort its
    // view.
    const Mat4 pose = glm::translate(Mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    // Our cameras look along +Z; GL's look along -Z.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // With orthographicSize 5 on a 1920 by 1080 screen, h is 5 and w about 8.89.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec4 clip = viewProjectionMatrix() * Vec4(world, 1);
    const Transform* t = transform();
    const float z = glm::dot(world - t->position(), t->forward());
    // In perspective, w reaches zero in the plane through the camera, where the division has no
    // answer; the middle of the view is returned instead.
    if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& vp) const {
    const Transform* t = transform();
    const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
    float x, y;
    if (orthographic) {
        x = nx * orthographicSize * aspect();
        y = ny * orthographicSize;
    } else {
        // Half the view height at distance 1. With a 60 degree field of view it is about 0.577, so
        // the top edge (vp.y = 1) at z = 10 lies about 5.77 units up.
        const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
        x = nx * tanHalf * aspect() * z;
        y = ny * tanHalf * z;
    }
    return t->position() + t->right() * x + t->up() * y + t->forward() * z;
}

Vec3 Camera::screenToWorldPoint(const Vec3& s) const {
    return viewportToWorldPoint(
        {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z});
}

Ray Camera::screenPointToRay(const Vec2& s) const {
    Ray r;
    r.origin = screenToWorldPoint({s.x, s.y, nearClipPlane});
    if (orthographic) r.direction = transform()->forward();
    else r.direction = math::normalized(r.origin - transform()->position());
    return r;
}

void Camera::onEnable() { RenderWorld::get().cameras.add(this, worldSlot_); }
void Camera::onDisable() {
    // Uses find, not get, so a camera can still be disabled when no RenderWorld exists.
    if (RenderWorld* w = RenderWorld::find()) w->cameras.remove(worldSlot_);
}

// The numbers have to match the order of the enumerators in CameraClearFlags.
RR_REGISTER_ENUM(CameraClearFlags, {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}});

RR_REGISTER_COMPONENT(Camera, t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("orthographic", &Camera::orthographic);
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("clearColor", &Camera::clearColor);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("depth", &Camera::depth);
}

} // namespace rr
