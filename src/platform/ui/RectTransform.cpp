/*
 * Computes a UI element's size and local position from its parent's rect, and caches which UI
 * components sit beside it. Each layoutIn call turns anchors, sizeDelta and anchoredPosition into
 * size_ and a Transform position, and remembers what it wrote so the next call can notice outside
 * moves. Parents must be laid out before children, since rect() reads the size left by the last
 * layout.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Selectable.h"

namespace rr {

UiRect RectTransform::rect() const { return {-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y}; }

void RectTransform::getWorldCorners(Vec3 out[4]) const {
    const UiRect r = rect();
    const Transform* t = transform();
    out[0] = t->transformPoint({r.x, r.y, 0});
    out[1] = t->transformPoint({r.x, r.y + r.height, 0});
    out[2] = t->transformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t->transformPoint({r.x + r.width, r.y, 0});
}

void RectTransform::stretchToParent() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    pivot = Vec2(0.5f);
    sizeDelta = Vec2(0);
    anchoredPosition = Vec2(0);
}

// The inverse of offsetMin and offsetMax; the size is set first because the position depends on
// it.
void RectTransform::setOffsets(const Vec2& mn, const Vec2& mx) {
    sizeDelta = mx - mn;
    anchoredPosition = mn + sizeDelta * pivot;
}

void RectTransform::layoutIn(const UiRect& parent) {
    const Vec2 amin = parent.min() + anchorMin * Vec2(parent.width, parent.height);
    const Vec2 amax = parent.min() + anchorMax * Vec2(parent.width, parent.height);
    // With anchors 0 to 1 in a parent 1000 wide, a sizeDelta of -40 gives 960. Negative results
    // become zero.
    size_ = glm::max(amax - amin + sizeDelta, Vec2(0));
    Transform* t = transform();
    // An outside move is measured against the previous reference point, so this check must run
    // before lastReference_ is replaced. It also wins over an anchoredPosition set since the last
    // layout.
    const Vec3 local = t->localPosition();
    // Someone moved the object since the last layout (a tween, game code): keep that move.
    if (laidOut_ && (std::fabs(local.x - lastWritten_.x) > 1e-4f || std::fabs(local.y - lastWritten_.y) > 1e-4f))
        anchoredPosition = Vec2(local.x, local.y) - lastReference_;
    const Vec2 reference = amin + (amax - amin) * pivot;
    const Vec2 p = reference + anchoredPosition;
    if (p.x != local.x || p.y != local.y) t->setLocalPosition({p.x, p.y, local.z});
    lastReference_ = reference;
    lastWritten_ = p;
    laidOut_ = true;
}

void RectTransform::moveBy(const Vec2& delta) {
    anchoredPosition += delta;
    Transform* t = transform();
    const Vec3 local = t->localPosition();
    t->setLocalPosition({local.x + delta.x, local.y + delta.y, local.z});
    // Without this, the next layoutIn would take the move for an outside one and overwrite any
    // anchoredPosition set in between.
    lastWritten_ += delta;
}

const UiParts& RectTransform::parts() {
    const auto& list = gameObject()->components();
    // The key changes whenever a component comes or goes (even one swapped for another).
    std::size_t key = list.size();
    // Mixing in each address in order makes the key depend on which components are present, not
    // just how many.
    for (const auto& c : list) key = key * 1000003u ^ reinterpret_cast<std::uintptr_t>(c.get());
    if (partsValid_ && parts_.componentCount == key) return parts_;
    parts_ = UiParts{};
    parts_.componentCount = key;
    for (const auto& c : list) {
        Component* comp = c.get();
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            // The first Graphic is kept, while for the other kinds the last one found wins.
            if (!parts_.graphic) parts_.graphic = g;
        } else if (auto* s = dynamic_cast<Selectable*>(comp)) {
            parts_.selectable = s;
            parts_.slider = dynamic_cast<Slider*>(s);
        } else if (auto* g2 = dynamic_cast<CanvasGroup*>(comp)) {
            parts_.group = g2;
        } else if (auto* m = dynamic_cast<RectMask2D*>(comp)) {
            parts_.mask = m;
        } else if (auto* sh = dynamic_cast<UiShadow*>(comp)) {
            parts_.shadow = sh;
        } else if (auto* grid = dynamic_cast<GridLayoutGroup*>(comp)) {
            parts_.grid = grid;
        }
    }
    partsValid_ = true;
    return parts_;
}

RR_REGISTER_COMPONENT(RectTransform, t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("sizeDelta", &RectTransform::sizeDelta);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
}

} // namespace rr
