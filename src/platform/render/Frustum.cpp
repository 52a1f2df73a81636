/*
 * Wraps a mesh's box in a sphere, moves it by a model matrix and tests it against the six planes
 * of a view volume. Doubtful input passes the test: degenerate planes and non-finite spheres
 * reject nothing.
 */
#include "platform/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace rr {

BoundingSphere BoundingSphere::around(const Vec3& boundsMin, const Vec3& boundsMax) {
    if (boundsMin.x > boundsMax.x || boundsMin.y > boundsMax.y || boundsMin.z > boundsMax.z) return {};
    return {(boundsMin + boundsMax) * 0.5f, glm::length(boundsMax - boundsMin) * 0.5f};
}

BoundingSphere BoundingSphere::transformed(const Mat4& model) const {
    if (radius < 0) return *this;
    // The longest of the three axis columns gives the scale: axis scales of 1, 3 and 2 turn a
    // radius of 2 into 6.
    const float scale = std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                                            glm::dot(Vec3(model[2]), Vec3(model[2]))}));
    return {Vec3(model * Vec4(centre, 1)), radius * scale};
}

Frustum Frustum::fromViewProjection(const Mat4& m) {
    // Row i of the matrix (glm stores columns).
    const auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    // In clip space x >= -w means r3 + r0 >= 0, and x <= w means r3 - r0 >= 0; y and z follow the
    // same pattern.
    const Vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const float length = glm::length(Vec3(planes[i]));
        // A degenerate plane (a matrix that squashes an axis) rejects nothing.
        f.planes_[i] = length > 1e-20f && std::isfinite(length) ? planes[i] / length : Vec4(0, 0, 0, 1);
    }
    return f;
}

bool Frustum::mayContain(const BoundingSphere& s) const {
    if (s.radius < 0) return false;
    if (!std::isfinite(s.radius) || !std::isfinite(s.centre.x + s.centre.y + s.centre.z)) return true;
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), s.centre) + p.w < -s.radius) return false;
    return true;
}

} // namespace rr
