#pragma once
// The 2D layout of a UI element, next to its object's Transform: anchors in the parent's rect,
// a pivot, a size and a position relative to the anchors. The canvas lays its tree out every
// frame and writes the result into the Transform (local position in the parent's rect units),
// so UI elements move, scale and tween like any other object. Moving the Transform directly
// (a tween of position) is taken back into anchoredPosition by the next layout.
//
// Units are canvas units: pixels of the canvas's reference resolution (1080 x 1920 by default),
// whatever the real screen size.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rr {

class Graphic;
class Selectable;
class Slider;
class CanvasGroup;
class RectMask2D;
class UiShadow;
class GridLayoutGroup;

// The UI components on an element's object, found once and kept until its component list
// changes (layout and hit testing visit every element every frame).
struct UiParts {
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
    Slider* slider = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    UiShadow* shadow = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::size_t componentCount = 0; // a key of the component list it was read from
};

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0; // x, y: the bottom-left corner
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    // Size added to the anchors' span (for equal anchors: the size itself).
    Vec2 sizeDelta{100, 100};
    // Position of the pivot relative to the anchors' reference point.
    Vec2 anchoredPosition{0};

    // The rect in this element's own space, around the pivot (as of the last layout).
    UiRect rect() const;
    Vec2 size() const { return size_; }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void getWorldCorners(Vec3 out[4]) const;

    // Stretches over the whole parent rect (anchors 0..1, no size delta, centred pivot).
    void stretchToParent();
    // Edge offsets of the rect from its anchors, as in stretch layouts.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void setOffsets(const Vec2& min, const Vec2& max);
    void setSize(const Vec2& s) { sizeDelta = s; }

    // Lays this element out inside a parent rect (given in the parent's space). The canvas
    // calls it top-down every frame; code that needs a fresh rect mid-frame may too.
    void layoutIn(const UiRect& parentRect);
    // For a canvas root: its size comes from the screen, and the canvas places the Transform.
    void setRootSize(const Vec2& size) { size_ = size; }
    // Moves the element in its parent's units, keeping anchoredPosition and the Transform in step.
    void moveBy(const Vec2& delta);
    const UiParts& parts();

private:
    UiParts parts_;
    bool partsValid_ = false;
    Vec2 size_{100, 100};
    Vec2 lastReference_{0};
    Vec2 lastWritten_{0};
    bool laidOut_ = false;
};

} // namespace rr
