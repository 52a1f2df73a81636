#pragma once
// Arranges the active children of a UI element in rows of equal cells, left to right and top
// to bottom, centred across the element's width; with fitHeight the element's own height grows
// to hold every row, so a scroll view's content can be filled from code (the shop's item grids).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rr {

class RectTransform;
class Transform;

class GridLayoutGroup : public Component {
public:
    Vec2 cellSize{200, 200};
    Vec2 spacing{0};
    int columns = 3;
    float paddingTop = 0;
    float paddingBottom = 0;
    bool fitHeight = true;   // the element's height follows its rows (top-anchored content)

    // The height that holds `count` cells.
    float heightFor(int count) const;
    // Before the element's own layout: its height, when it follows the rows.
    void fit(RectTransform& self);
    // After it: every active child's anchors, size and position in its cell.
    void arrange(RectTransform& self);

private:
    int activeChildren(const Transform* t) const;
};

} // namespace rr
