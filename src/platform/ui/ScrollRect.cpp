/*
 * Scrolls by moving the content rect inside the viewport rect; no scroll position is stored, so
 * each reading is worked out from the current bounds of both. The setters, dragBy() and the
 * inertia step in lateUpdate() move the content through toContentParent(), and the last two then
 * call clampContent() to pull it back in range. A drag runs beginDrag(), dragBy(), endDrag();
 * lateUpdate() times it and afterwards spends the velocity that endDrag() left.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Time.h"

#include <cmath>

namespace rr {

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject()->getComponent<RectTransform>();
}

bool ScrollRect::bounds(UiRect& c, UiRect& v) const {
    RectTransform* vp = view();
    RectTransform* ct = content.get();
    if (!vp || !ct) return false;
    v = vp->rect();
    const Mat4 toView = glm::inverse(vp->transform()->localToWorldMatrix()) * ct->transform()->localToWorldMatrix();
    const UiRect r = ct->rect();
    // Two opposite corners are enough while the content is not rotated relative to the viewport;
    // the min and max below reorder them when a scale is negative.
    const Vec2 a = Vec2(toView * Vec4(r.x, r.y, 0, 1));
    const Vec2 b = Vec2(toView * Vec4(r.x + r.width, r.y + r.height, 0, 1));
    const Vec2 mn = glm::min(a, b), mx = glm::max(a, b);
    c = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    return true;
}

float ScrollRect::verticalNormalizedPosition() const {
    UiRect c, v;
    if (!bounds(c, v)) return 1;
    const float range = c.height - v.height;
    if (range <= 1e-4f) return 1;
    // With y growing upward, content 300 high in a view 100 high at v.y 0 has range 200: c.y -200
    // gives 1 (tops level) and c.y 0 gives 0.
    return (v.y - c.y) / range;
}

float ScrollRect::horizontalNormalizedPosition() const {
    UiRect c, v;
    if (!bounds(c, v)) return 0;
    const float range = c.width - v.width;
    if (range <= 1e-4f) return 0;
    return (v.x - c.x) / range;
}

namespace {
// Content-space movement that shifts the content's bounds by `delta` in viewport space.
Vec2 toContentParent(const RectTransform& content, const RectTransform& view, const Vec2& delta) {
    const Transform* parent = content.transform()->parent();
    if (!parent) return delta;
    const Mat4 m = glm::inverse(parent->localToWorldMatrix()) * view.transform()->localToWorldMatrix();
    // w is 0, so translation drops out and only rotation and scale apply: under a parent scaled by
    // 2 relative to the view, a delta of 10 becomes 5.
    return Vec2(m * Vec4(delta, 0, 0));
}
} // namespace

void ScrollRect::setVerticalNormalizedPosition(float value) {
    UiRect c, v;
    if (!bounds(c, v)) return;
    const float range = std::max(0.0f, c.height - v.height);
    const float wantY = v.y - math::clamp01(value) * range;
    if (std::fabs(wantY - c.y) < 1e-6f) return;
    content->moveBy(toContentParent(*content, *view(), {0, wantY - c.y}));
    valueChanged.invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    UiRect c, v;
    if (!bounds(c, v)) return;
    const float range = std::max(0.0f, c.width - v.width);
    const float wantX = v.x - math::clamp01(value) * range;
    if (std::fabs(wantX - c.x) < 1e-6f) return;
    content->moveBy(toContentParent(*content, *view(), {wantX - c.x, 0}));
    valueChanged.invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

// A position of 1.2 with a range of 200 is set back to 1, a shift of 40.
void ScrollRect::clampContent() {
    if (vertical) setVerticalNormalizedPosition(math::clamp01(verticalNormalizedPosition()));
    if (horizontal) setHorizontalNormalizedPosition(math::clamp01(horizontalNormalizedPosition()));
}

void ScrollRect::beginDrag() {
    dragging_ = true;
    velocity_ = Vec2(0);
    dragTime_ = 0;
    dragAccum_ = Vec2(0);
}

void ScrollRect::dragBy(const Vec2& delta) {
    RectTransform* ct = content.get();
    RectTransform* vp = view();
    if (!ct || !vp) return;
    const Vec2 d(horizontal ? delta.x : 0, vertical ? delta.y : 0);
    if (d == Vec2(0)) return;
    ct->moveBy(toContentParent(*ct, *vp, d));
    clampContent();
    dragAccum_ += d;
}

void ScrollRect::endDrag() {
    dragging_ = false;
    // dragTime_ grows only in lateUpdate(), so a drag that starts and ends between two updates
    // leaves the velocity at 0. Otherwise this is the average speed: 120 units in 0.1 s give 1200
    // per second.
    if (inertia && dragTime_ > 0) velocity_ = dragAccum_ / std::max(dragTime_, 1.0f / 60.0f);
    // Only the last moments of the drag count as a flick.
    if (dragTime_ > 0.25f) velocity_ *= 0.25f / dragTime_;
}

void ScrollRect::lateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    if (dragging_) {
        dragTime_ += dt;
        return;
    }
    if (!inertia || glm::length(velocity_) < 1.0f) {
        velocity_ = Vec2(0);
        return;
    }
    RectTransform* ct = content.get();
    RectTransform* vp = view();
    if (!ct || !vp) return;
    const Vec2 before(horizontalNormalizedPosition(), verticalNormalizedPosition());
    ct->moveBy(toContentParent(*ct, *vp, velocity_ * dt));
    clampContent();
    const Vec2 after(horizontalNormalizedPosition(), verticalNormalizedPosition());
    // Neither position changed, so the content is held at its ends and the remaining speed is
    // dropped.
    if (before == after) velocity_ = Vec2(0);
    // The power keeps the decay independent of frame length: at 0.135, two steps of 0.5 s keep
    // about 0.367 each, 0.135 together.
    velocity_ *= std::pow(decelerationRate, dt);
}

RR_REGISTER_COMPONENT(ScrollRect, t) {
    t.field("content", &ScrollRect::content);
    t.field("viewport", &ScrollRect::viewport);
    t.field("vertical", &ScrollRect::vertical);
    t.field("horizontal", &ScrollRect::horizontal);
    t.field("inertia", &ScrollRect::inertia);
    t.field("decelerationRate", &ScrollRect::decelerationRate);
    t.property("verticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition);
}

} // namespace rr
