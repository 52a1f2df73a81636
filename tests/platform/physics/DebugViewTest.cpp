// The debug views list every collider with its world pose and scaled size, and every joint's
// anchors, for a renderer to draw.

#include "PhysicsFixture.h"

#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsWorld.h"

namespace rr::test {
namespace {

// Builds one small scene, runs a single physics step and compares the lists filled by
// debugColliders and debugJoints with world values worked out by hand. The scene mixes a scaled
// box with a body, a child sphere that has no body component of its own, a trigger capsule with no
// body, and a hinge. Colliders are looked up by their owning object, so the checks hold in
// whatever order they are listed.
class DebugViewTest : public PhysicsTest {};

TEST_F(DebugViewTest, ListsCollidersAndJointsInWorldSpace) {
    GameObject* cart = box("Cart", Vec3(1, 2, 3), Vec3(2, 1, 1), 4);
    // Only x is doubled, which tells the two scaling rules apart: the box scales per axis (half
    // extents 2 * 2 / 2 = 2 and 1 * 1 / 2 = 0.5), the sphere by its largest axis (0.25 * 2 = 0.5).
    cart->transform()->setLocalScale(Vec3(2, 1, 1));
    bodyOf(cart)->useGravity = false;
    GameObject* lamp = createObject("Lamp", cart->transform());
    lamp->transform()->setLocalPosition(Vec3(0, 1, 0));
    lamp->addComponent<SphereCollider>()->radius = 0.25f;
    GameObject* zone = createObject("Zone");
    zone->transform()->setPosition(Vec3(0, 0, -5));
    auto* capsule = zone->addComponent<CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = 0.5f;
    capsule->height = 3;
    capsule->direction = 2;
    auto* hinge = cart->addComponent<HingeJoint>();
    hinge->anchor = Vec3(0.5f, 0, 0);
    steps(1);

    std::vector<DebugCollider> shapes;
    runtime->system<PhysicsWorld>().debugColliders(shapes);
    ASSERT_EQ(shapes.size(), 3u);
    // Returns a reference into shapes, so that vector must not change while c, l and z are in use.
    // A miss records a failure and falls back to the first entry, which exists because the size
    // was asserted above.
    auto find = [&](const GameObject* go) -> const DebugCollider& {
        for (const DebugCollider& d : shapes)
            if (d.collider->gameObject() == go) return d;
        ADD_FAILURE() << go->name << " not listed";
        return shapes.front();
    };
    const DebugCollider& c = find(cart);
    EXPECT_EQ(c.kind, DebugCollider::Kind::Box);
    EXPECT_NEAR(c.halfExtents.x, 2, 1e-4f) << "size 2 at scale 2";
    EXPECT_NEAR(c.halfExtents.y, 0.5f, 1e-4f);
    EXPECT_TRUE(c.hasBody);
    const DebugCollider& l = find(lamp);
    EXPECT_EQ(l.kind, DebugCollider::Kind::Sphere);
    EXPECT_NEAR(l.radius, 0.5f, 1e-4f) << "the largest scale axis";
    EXPECT_NEAR(math::distance(Vec3(l.pose[3]), lamp->transform()->position()), 0, 1e-3f);
    const DebugCollider& z = find(zone);
    EXPECT_EQ(z.kind, DebugCollider::Kind::Capsule);
    EXPECT_TRUE(z.isTrigger);
    EXPECT_FALSE(z.hasBody);
    EXPECT_EQ(z.direction, 2);
    EXPECT_NEAR(z.height, 3, 1e-4f);
    EXPECT_NEAR(z.pose[3].z, -5, 1e-4f);

    std::vector<DebugJoint> joints;
    runtime->system<PhysicsWorld>().debugJoints(joints);
    ASSERT_EQ(joints.size(), 1u);
    EXPECT_TRUE(joints[0].connected);
    EXPECT_NEAR(math::distance(joints[0].anchor, Vec3(2, 2, 3)), 0, 1e-3f) << "0.5 at scale 2 from the centre";
    EXPECT_NEAR(math::distance(joints[0].connectedAnchor, joints[0].anchor), 0, 1e-3f);
}

} // namespace
} // namespace rr::test
