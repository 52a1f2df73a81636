#pragma once
// A scroll view: content larger than the viewport, dragged with the pointer (with a little
// inertia) and positioned by a normalised position, 1 at the top and 0 at the bottom.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/RectTransform.h"

namespace rr {

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    // The visible window; this object's own rect when not authored.
    Ref<RectTransform> viewport;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    // Fraction of the velocity kept after one second.
    float decelerationRate = 0.135f;
    Event<Vec2> valueChanged;

    // 1 shows the top of the content, 0 the bottom; 1 when nothing can scroll.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    // 0 shows the left edge, 1 the right.
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);

    // Drag in canvas units (the event system converts from pixels).
    void beginDrag();
    void dragBy(const Vec2& canvasDelta);
    void endDrag();
    bool dragging() const { return dragging_; }

    void lateUpdate() override;

private:
    RectTransform* view() const;
    // Content and viewport bounds in the viewport's space.
    bool bounds(UiRect& contentBounds, UiRect& viewBounds) const;
    void clampContent();
    Vec2 velocity_{0};
    bool dragging_ = false;
    float dragTime_ = 0;
    Vec2 dragAccum_{0};
};

} // namespace rr
