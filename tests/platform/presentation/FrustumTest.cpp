// The volumes the renderer culls against: a sphere is dropped only when it lies wholly outside a
// camera's (or the sun's orthographic) volume, never when any of it could show.

#include "platform/render/Frustum.h"

#include <gtest/gtest.h>

#include <limits>

namespace rr {
namespace {

// A 90 degree square perspective at the origin looking down -Z, near 1, far 100.
Frustum perspective() {
    return Frustum::fromViewProjection(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
}

TEST(Frustum, KeepsWhatAnyPartOfIsInsideAndDropsWhatIsWhollyOutside) {
    const Frustum f = perspective();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        BoundingSphere sphere;
        bool kept;
    } cases[] = {
        {"ahead", {{0, 0, -10}, 1}, true},
        {"behind the camera", {{0, 0, 10}, 1}, false},
        {"behind, but reaching past the near plane", {{0, 0, 0.5f}, 2}, true},
        {"beyond the far plane", {{0, 0, -102}, 1}, false},
        {"straddling the far plane", {{0, 0, -100.5f}, 1}, true},
        // At distance 10 the side planes are at x = +-10.
        {"just outside the left side", {{-11.5f, 0, -10}, 1}, false},
        {"touching the left side from outside", {{-10.5f, 0, -10}, 1}, true},
        {"above the top", {{0, 12, -10}, 1}, false},
        {"a huge sphere around the camera", {{0, 0, 0}, 500}, true},
        {"a mesh with no vertices", {{0, 0, -10}, -1}, false},
        {"a non-finite position (drawn, as it always was)", {{inf, 0, -10}, 1}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.mayContain(c.sphere), c.kept) << c.what;
}

TEST(Frustum, AnOrthographicVolumeIsABox) {
    // The sun's shadow volume: a box 20 wide and high, from 0.1 to 50 along -Z.
    const Frustum f = Frustum::fromViewProjection(glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 50.0f));
    EXPECT_TRUE(f.mayContain({{9.5f, -9.5f, -49}, 1}));
    EXPECT_FALSE(f.mayContain({{11.5f, 0, -20}, 1}));
    EXPECT_FALSE(f.mayContain({{0, 0, -52}, 1}));
    EXPECT_FALSE(f.mayContain({{0, 0, 2}, 1}));
}

TEST(BoundingSphere, PlacedByAModelMatrixGrowsWithItsLargestScale) {
    const BoundingSphere unit = BoundingSphere::around(Vec3(-0.5f), Vec3(0.5f));
    EXPECT_NEAR(unit.radius, 0.8660254f, 1e-5f); // half the diagonal of a unit box
    const Mat4 model = glm::scale(glm::translate(Mat4(1), Vec3(3, 0, 0)), Vec3(1, 4, 2));
    const BoundingSphere placed = unit.transformed(model);
    EXPECT_NEAR(placed.centre.x, 3, 1e-5f);
    EXPECT_NEAR(placed.radius, 0.8660254f * 4, 1e-4f);
    // Bounds that enclose nothing give no sphere, and placing it keeps it so.
    EXPECT_LT(BoundingSphere::around(Vec3(1), Vec3(-1)).radius, 0);
    EXPECT_LT(BoundingSphere::around(Vec3(1), Vec3(-1)).transformed(model).radius, 0);
}

} // namespace
} // namespace rr
