/*
 * Appends canvas primitives to one shared vertex and index list. Corners pass through the current
 * transform first, and an upright quad is then cut against the clip rect in canvas space, so both
 * must be set before the primitives they should affect. Indices are offset by the vertex count at
 * that moment, which lets primitives follow one another in one buffer.
 */
#include "platform/ui/UiMesh.h"

namespace rr {

void UiMeshBuilder::clear() {
    vertices.clear();
    indices.clear();
    // The old clipRect_ may stay, as it is read only while clip_ is set.
    transform_ = Mat4(1);
    clip_ = false;
}

void UiMeshBuilder::quad(Vec2 mn, Vec2 mx, Vec2 uvMin, Vec2 uvMax, const Color& color, float kind, float threshold) {
    if (color.a <= 0.0f || mx.x <= mn.x || mx.y <= mn.y) return;
    Vec2 p[4] = {mn, {mn.x, mx.y}, mx, {mx.x, mn.y}};
    Vec2 uv[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    for (Vec2& q : p) q = Vec2(transform_ * Vec4(q, 0, 1));
    const bool axisAligned = std::fabs(p[0].x - p[1].x) < 1e-3f && std::fabs(p[0].y - p[3].y) < 1e-3f;
    if (clip_ && axisAligned) {
        // Clip the rect and its uvs together (the quad may be mirrored by a negative scale).
        const float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
        const float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
        const float cx0 = std::max(x0, clipRect_.x), cx1 = std::min(x1, clipRect_.x + clipRect_.width);
        const float cy0 = std::max(y0, clipRect_.y), cy1 = std::min(y1, clipRect_.y + clipRect_.height);
        // Getting past this test also means x1 > x0 and y1 > y0, so remap never divides by zero.
        if (cx1 <= cx0 || cy1 <= cy0) return;
        const bool flipX = p[0].x > p[2].x, flipY = p[0].y > p[2].y;
        auto remap = [](float v, float a, float b, float ua, float ub) { return ua + (ub - ua) * (v - a) / (b - a); };
        // The corners are rewritten in ascending order below, so swapped uv ends keep a mirrored
        // image mirrored: with u 0 to 1 over x 0 to 100, a clip starting at 25 gives u 0.25, or
        // 0.75 when flipped.
        const float u0 = flipX ? uvMax.x : uvMin.x, u1 = flipX ? uvMin.x : uvMax.x;
        const float v0 = flipY ? uvMax.y : uvMin.y, v1 = flipY ? uvMin.y : uvMax.y;
        const float nu0 = remap(cx0, x0, x1, u0, u1), nu1 = remap(cx1, x0, x1, u0, u1);
        const float nv0 = remap(cy0, y0, y1, v0, v1), nv1 = remap(cy1, y0, y1, v0, v1);
        p[0] = {cx0, cy0};
        p[1] = {cx0, cy1};
        p[2] = {cx1, cy1};
        p[3] = {cx1, cy0};
        uv[0] = {nu0, nv0};
        uv[1] = {nu0, nv1};
        uv[2] = {nu1, nv1};
        uv[3] = {nu1, nv0};
    }
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], color, kind, threshold});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiMeshBuilder::triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const UiVertex* v : {&a, &b, &c}) {
        UiVertex w = *v;
        w.position = Vec2(transform_ * Vec4(v->position, 0, 1));
        vertices.push_back(w);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

} // namespace rr
