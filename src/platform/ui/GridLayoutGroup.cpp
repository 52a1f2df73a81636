#include "platform/ui/GridLayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace rr {

int GridLayoutGroup::activeChildren(const Transform* t) const {
    int n = 0;
    for (const Transform* c : t->children()) n += c->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

float GridLayoutGroup::heightFor(int count) const {
    const int cols = std::max(1, columns);
    const int rows = (count + cols - 1) / cols;
    if (rows == 0) return paddingTop + paddingBottom;
    return paddingTop + paddingBottom + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
}

void GridLayoutGroup::fit(RectTransform& self) {
    if (!fitHeight) return;
    // Content anchored along one line across (the top of a scroll view): its size delta is its height.
    self.sizeDelta.y = heightFor(activeChildren(self.transform()));
}

void GridLayoutGroup::arrange(RectTransform& self) {
    const int cols = std::max(1, columns);
    const UiRect r = self.rect();
    const float rowWidth = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    const float left = r.x + (r.width - rowWidth) * 0.5f;
    const float top = r.y + r.height - paddingTop;
    int k = 0;
    for (Transform* child : self.transform()->children()) {
        if (!child->gameObject()->activeSelf()) continue;
        RectTransform* rt = child->gameObject()->getComponent<RectTransform>();
        if (!rt) continue;
        const int col = k % cols, row = k / cols;
        ++k;
        // Cells are placed from the parent's bottom-left corner, so the parent's pivot does not
        // matter; the child's own pivot stays where it was authored (the centre, for pulses).
        rt->anchorMin = rt->anchorMax = Vec2(0, 0);
        rt->sizeDelta = cellSize;
        const Vec2 cellMin(left + static_cast<float>(col) * (cellSize.x + spacing.x),
                           top - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y);
        rt->anchoredPosition = cellMin - r.min() + cellSize * rt->pivot;
    }
}

RR_REGISTER_COMPONENT(GridLayoutGroup, t) {
    t.field("cellSize", &GridLayoutGroup::cellSize);
    t.field("spacing", &GridLayoutGroup::spacing);
    t.field("columns", &GridLayoutGroup::columns);
    t.field("paddingTop", &GridLayoutGroup::paddingTop);
    t.field("paddingBottom", &GridLayoutGroup::paddingBottom);
    t.field("fitHeight", &GridLayoutGroup::fitHeight);
}

} // namespace rr
