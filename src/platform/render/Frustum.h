#pragma once
// The volume a camera (or the sun's shadow map) sees, as six planes taken from its view-projection
// matrix. The renderer leaves out what lies wholly outside: the software drivers transform every
// vertex of every draw on the calling thread, and a level's dressing runs far along the track
// behind and ahead of the camera.

#include "platform/core/Math.h"

namespace rr {

// A sphere around a mesh in its own space; `radius` < 0 for a mesh with no vertices.
struct BoundingSphere {
    Vec3 centre{0};
    float radius = -1;

    static BoundingSphere around(const Vec3& boundsMin, const Vec3& boundsMax);
    // The sphere placed by `model` (its largest axis scale grows the radius).
    BoundingSphere transformed(const Mat4& model) const;
};

class Frustum {
public:
    // Planes of the clip volume -w <= x, y, z <= w of `viewProjection` (OpenGL's convention).
    static Frustum fromViewProjection(const Mat4& viewProjection);

    // False only when the sphere lies wholly outside one plane, so nothing visible is dropped
    // (a sphere near a corner may pass though it is outside: it is drawn and clipped).
    bool mayContain(const BoundingSphere& sphere) const;

private:
    Vec4 planes_[6]; // xyz: the inward normal (unit length), w: the offset
};

} // namespace rr
