#pragma once
// A view into the scene: perspective (or orthographic) projection from its object's pose, a
// background, the layers it shows, and the conversions between screen pixels and the world.
// Screen points are in pixels of Screen with the origin bottom-left; their z is the distance in
// front of the camera along its forward axis, in world units.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scenefile/Assets.h"

namespace rr {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags {
    Skybox,     // the sky gradient of RenderSettings
    SolidColor, // clearColor
    Depth,      // keep the colour below (an overlay camera), clear depth
    Nothing,
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color clearColor = Color::fromHex(0x7ec8f0);
    // Layers drawn by this camera (hide the hidden-enemy layer by leaving its bit out).
    LayerMask cullingMask = LayerMask::everything();
    // Cameras draw in increasing depth; the larger one is on top.
    float depth = 0.0f;

    // The enabled camera tagged "MainCamera" (the earliest created when there are several), or
    // nullptr.
    static Camera* main();
    // Every enabled camera, in no particular order.
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World point to screen pixels; z is the distance in front of the camera (negative behind).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // Screen pixels plus a distance in front of the camera to a world point.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // The ray from the near plane through a screen point.
    Ray screenPointToRay(const Vec2& screen) const;
    Ray screenPointToRay(const Vec3& screen) const { return screenPointToRay(Vec2(screen)); }
    // Viewport points run 0..1 across the screen.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    void onEnable() override;
    void onDisable() override;

private:
    int worldSlot_ = -1;
};

} // namespace rr
