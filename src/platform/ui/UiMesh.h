#pragma once
// Vertices of a canvas: quads and triangles in the canvas root's local space, clipped to the
// active mask rect. One canvas makes one vertex list, drawn in one call with both atlases bound.

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

#include <cstdint>
#include <vector>

namespace rr {

struct UiVertex {
    Vec2 position{0};
    Vec2 uv{0};
    Color color;
    // 0: sprite atlas; 1: regular font, 2: bold font distance field, cut at `threshold`
    // (0..1, lower is bolder).
    float kind = 0;
    float threshold = 0.5f;
};

class UiMeshBuilder {
public:
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;

    void clear();
    // Element space to canvas space for the following primitives.
    void setTransform(const Mat4& elementToCanvas) { transform_ = elementToCanvas; }
    const Mat4& transform() const { return transform_; }
    // Clip rect in canvas space (axis-aligned); none when `enabled` is false.
    void setClip(bool enabled, const UiRect& rect) {
        clip_ = enabled;
        clipRect_ = rect;
    }

    // An axis-aligned quad in element space.
    void quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color, float kind = 0, float threshold = 0.5f);
    // A triangle in element space (radial fills), not clipped.
    void triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);

private:
    Mat4 transform_{1};
    bool clip_ = false;
    UiRect clipRect_;
};

} // namespace rr
