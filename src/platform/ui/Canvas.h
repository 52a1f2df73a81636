#pragma once
// The root of a UI tree. A canvas sizes its rect to the screen (scaled from a reference
// resolution, so menus authored at 1080 x 1920 hold on every aspect ratio), lays its tree out,
// and is drawn either as a screen overlay or on a plane in front of a camera (so 3D previews in
// front of that camera show with the menu). Also here: CanvasGroup (fade and block a subtree)
// and RectMask2D (clip a subtree to a rect, for scroll views).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace rr {

class Camera;
class Graphic;
class UiMeshBuilder;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of ScreenSpaceCamera (without one the canvas draws as an overlay).
    Ref<Camera> worldCamera;
    // Distance of the canvas plane in front of worldCamera.
    float planeDistance = 10.0f;
    // Higher draws later (on top); overlays are always above camera canvases.
    int sortingOrder = 0;
    // Scaling with the screen: the size the layout was authored for, and how much the height
    // (1) rather than the width (0) decides the scale.
    bool scaleWithScreenSize = true;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    // Expand: ignore matchWidthOrHeight and take the smaller of the two scales, so the whole
    // reference rect always fits on the screen (a portrait layout in a landscape window).
    bool expand = false;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Camera mode with a camera, as it will actually draw.
    bool drawsInCamera() const;
    Camera* camera() const;
    // The outermost canvas above (or this one).
    Canvas* rootCanvas();
    bool isRootCanvas() const;

    // Places the canvas root (overlay: screen pixels; camera: the plane in front of the camera)
    // and lays out every element below it.
    void layout();
    // Adds every raycast-target graphic under the screen point to `hits`, topmost first.
    void raycast(const Vec2& screen, std::vector<Graphic*>& hits);
    // The vertices of everything visible, in draw order, in the canvas root's local space.
    void buildMesh(UiMeshBuilder& builder);
    // The screen point on the canvas plane, in the canvas root's local space. False when the
    // camera's ray misses the plane.
    bool screenToCanvas(const Vec2& screen, Vec2& out) const;
    // Canvas-root local space to clip space, for the renderer.
    Mat4 canvasToClip() const;

    void onEnable() override;
    void onDisable() override;

private:
    int slot_ = -1;
};

// Fades, disables and lets touches through a whole subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    // False: nothing below can be hit; touches go to what is behind.
    bool blocksRaycasts = true;
};

// Clips everything below it to its rect (drawing and hit testing).
class RectMask2D : public Component {};

// Adds a soft drop shadow under an element's graphic (the chunky menu look).
class UiShadow : public Component {
public:
    Color color{0, 0, 0, 0.25f};
    Vec2 offset{0, -12};
    // How far the shadow spreads past the rect.
    float spread = 14.0f;
};

} // namespace rr
