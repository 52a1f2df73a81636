#pragma once
// Touches on the UI: hit testing in draw order (topmost first) over every canvas, the primary
// pointer turned into presses, clicks and drags of buttons, sliders and scroll views, and
// "is the pointer over the UI" for the game's aiming.

#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderWorld.h"

#include <vector>

namespace rr {

class Canvas;
class Graphic;
class RectTransform;
struct UiRect;
class Selectable;
class ScrollRect;

class EventSystem {
public:
    // Whether the primary pointer is over a UI element that catches touches.
    static bool isPointerOverUI();
    static bool isPointerOverUI(const Vec2& screen);
    // The topmost graphic that catches touches at a screen point, or nullptr.
    static Graphic* raycast(const Vec2& screen);
    // Every such graphic, topmost first.
    static void raycastAll(const Vec2& screen, std::vector<Graphic*>& hits);
    // Lays every canvas out now (the frame does it after update(), the renderer before drawing).
    static void layoutAll();
    // Root canvases in the order they draw (the last one is on top).
    static void canvasesInDrawOrder(std::vector<Canvas*>& out);
    // The element's rect on the screen (pixels, origin bottom-left) as last laid out, through
    // its canvas's projection. False when it is not under an active canvas or lies behind the
    // canvas camera.
    static bool screenRectOf(const RectTransform& element, UiRect& out);
    // Pixels the pointer must travel before a press on a scroll view becomes a drag.
    static float dragThreshold();
};

// Drives the UI each frame: layout, then pointer events (after update(), so clicks see this
// frame's state). The renderer lays out again before drawing, after tweens and lateUpdate().
class UiSystem final : public RuntimeSystem {
public:
    UiSystem();
    static UiSystem& get() { return Runtime::get().system<UiSystem>(); }
    static UiSystem* find() { return Runtime::exists() ? &get() : nullptr; }

    void frameUpdate(float dt) override;
    int order() const override { return 100; }

    SlotList<Canvas> canvases;

    // Each canvas calls these as it is made (when its scene or template loads) and destroyed:
    // the canvas list and the storage of hit tests and layout passes grow as canvases are
    // made, not when a hidden canvas (a panel, an enemy's emote) is first shown in play.
    void canvasMade();
    void canvasGone();
    // Kept storage of the hit tests and the layout pass: the pointer is tested against the UI
    // several times a frame (the gun asks whether a press is over the UI, the buttons hit test
    // every tap). Nothing a test calls comes back to these.
    std::vector<Canvas*> testCanvases;   // root canvases in draw order, for a hit test
    std::vector<Canvas*> layoutCanvases; // the same, for layoutAll()
    std::vector<Graphic*> testHits;      // what raycast() finds

private:
    void processPointer();
    Ref<Selectable> pressed_;
    Ref<ScrollRect> scroll_;
    Vec2 pressPosition_{0};
    Vec2 lastPosition_{0};
    bool scrolling_ = false;
};

} // namespace rr
