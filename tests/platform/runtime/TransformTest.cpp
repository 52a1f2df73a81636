// Transform arithmetic: world and local poses, Euler angles, look rotations.

#include "platform/core/Runtime.h"
#include "support/RuntimeFixture.h"

namespace rr {
namespace {

using test::RuntimeFixture;

// Compares each component with an absolute tolerance, so a failure names the axis that is off.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public RuntimeFixture {};

// Traces one point both ways through a parent that is moved, turned and scaled: local to world
// first, then world back to local.
TEST_F(TransformTest, ChildWorldPoseComposesParentPoseAndScale) {
    GameObject* parent = runtime->createObject("parent");
    GameObject* child = runtime->createObject("child", parent->transform());
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setRotation(math::euler(0, 90, 0));
    parent->transform()->setLocalScale(Vec3(2));
    child->transform()->setLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z onto +X; scale 2 doubles the offset.
    expectNear(child->transform()->position(), {12, 0, 0});
    expectNear(child->transform()->forward(), {1, 0, 0});

    // Setting a world position solves for the local one. (10, 4, 0) less the parent's (10, 0, 0)
    // is (0, 4, 0); undoing the yaw leaves a vector along Y alone, and dividing by scale 2 gives
    // (0, 2, 0).
    child->transform()->setPosition({10, 4, 0});
    expectNear(child->transform()->localPosition(), {0, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseByDefault) {
    GameObject* a = runtime->createObject("a");
    GameObject* b = runtime->createObject("b");
    a->transform()->setPosition({1, 2, 3});
    b->transform()->setPosition({5, 0, 0});
    b->transform()->setRotation(math::euler(0, 45, 0));
    a->transform()->setParent(b->transform());
    expectNear(a->transform()->position(), {1, 2, 3});
    // Passing false keeps the local values and lets the world pose change. With no parent the two
    // spaces are the same, so position and localPosition must agree.
    a->transform()->setParent(nullptr, false);
    expectNear(a->transform()->position(), a->transform()->localPosition());
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {10, 20, 30}, {350, 45, 180}, {80, 200, 10}};
    for (const Vec3& e : cases) {
        const Quat q = math::euler(e);
        // Compares rotations and not the angles themselves, since different Euler triples can
        // describe one rotation: 350 and -10 degrees are the same turn.
        const Quat back = math::euler(math::toEuler(q));
        EXPECT_LT(math::angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    // Z first, then X, then Y: yaw applied last.
    const Vec3 f = math::euler(90, 90, 0) * Vec3(0, 0, 1);
    // Pitch 90 takes +Z down to -Y, and the yaw about Y then leaves it there. With yaw first, +Z
    // would go to +X and the pitch about X would leave it at (1, 0, 0).
    expectNear(f, {0, -1, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject* go = runtime->createObject("a");
    go->transform()->setPosition({0, 0, 0});
    go->transform()->lookAt(Vec3(3, 0, 4));
    // The offset (3, 0, 4) has length 5, so the unit direction is (0.6, 0, 0.8).
    expectNear(go->transform()->forward(), {0.6f, 0, 0.8f});
    expectNear(go->transform()->up(), {0, 1, 0});
    // Looking straight up does not produce NaNs.
    go->transform()->lookAt(Vec3(0, 5, 0));
    // Forward is now parallel to the usual up vector, which leaves the roll undetermined, so only
    // forward is checked.
    expectNear(go->transform()->forward(), {0, 1, 0});
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
    GameObject* go = runtime->createObject("a");
    go->transform()->setRotation(math::euler(0, 90, 0));
    go->transform()->rotate(Vec3(1, 0, 0), 90, Space::Self); // pitch around its own right (world -Z)
    // After the yaw, forward is +X. Pitching 90 about the object's own right tips it straight
    // down.
    expectNear(go->transform()->forward(), {0, -1, 0});
    go->transform()->setRotation(math::euler(0, 90, 0));
    go->transform()->rotate(Vec3(1, 0, 0), 90, Space::World);
    // About the world X axis the same turn changes nothing here, because forward already lies
    // along that axis.
    expectNear(go->transform()->forward(), {1, 0, 0});
}

TEST_F(TransformTest, ChildrenByIndexAndFindByPath) {
    GameObject* root = runtime->createObject("root");
    GameObject* a = runtime->createObject("a", root->transform());
    GameObject* b = runtime->createObject("b", root->transform());
    GameObject* deep = runtime->createObject("deep", b->transform());
    EXPECT_EQ(root->transform()->childCount(), 2);
    EXPECT_EQ(root->transform()->getChild(1), b->transform());
    // An index equal to the child count is out of range and gives null.
    EXPECT_EQ(root->transform()->getChild(2), nullptr);
    EXPECT_EQ(root->transform()->find("b/deep"), deep->transform());
    // The path is walked from root, one name per level. "a" exists but has no child "deep", so the
    // whole lookup fails.
    EXPECT_EQ(root->transform()->find("a/deep"), nullptr);
    // Moving b to the front pushes a from index 0 to 1.
    b->transform()->setSiblingIndex(0);
    EXPECT_EQ(root->transform()->getChild(0), b->transform());
    EXPECT_EQ(a->transform()->siblingIndex(), 1);
}

TEST_F(TransformTest, MoveTowardsNeverOvershoots) {
    // A step of 4 covers part of a distance of 10; in the next line the distance is 3, less than
    // the step, so the result is the target itself.
    expectNear(math::moveTowards(Vec3(0), Vec3(0, 0, 10), 4), {0, 0, 4});
    expectNear(math::moveTowards(Vec3(0), Vec3(0, 0, 3), 4), {0, 0, 3});
}

} // namespace
} // namespace rr
