// A change of scale at run time: the shapes, bounds, centre of mass and joint frames take the new
// size on the Bullet objects the world already has, which are neither remade nor reconnected.

#include "PhysicsFixture.h"

#include "platform/core/Runtime.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace rr::test {
namespace {

class ScaleTest : public PhysicsTest {
public:
    using PhysicsTest::box;
    using PhysicsTest::sphere;
    static GameObject* kinematic(GameObject* go) {
        go->addComponent<RigidBody>()->setKinematic(true);
        return go;
    }

protected:
    PhysicsWorld::Stats stats() { return runtime->system<PhysicsWorld>().stats(); }

    // The height of the first surface straight below (x, 20, z), or -1 when there is none.
    static float surfaceBelow(float x, float z) {
        RaycastHit hit;
        if (!Physics::raycast(Vec3(x, 20, z), Vec3(0, -1, 0), 40, hit)) return -1;
        return hit.point.y;
    }
};

TEST_F(ScaleTest, ScaledShapesTakeTheirNewSizeWithoutBeingRemade) {
    struct Case {
        const char* what;
        GameObject* (*make)(ScaleTest& t); // the object to scale, centred at the origin
        float scale;
        float topBefore, topAfter;
        bool flatTop; // something dropped on it stays there
    };
    const Case cases[] = {
        {"box body", [](ScaleTest& t) { return kinematic(t.box("Box", Vec3(0), Vec3(1))); }, 2, 0.5f, 1.0f, true},
        {"sphere body", [](ScaleTest& t) { return kinematic(t.sphere("Ball", Vec3(0), 0.5f)); }, 3, 0.5f, 1.5f, false},
        {"capsule body",
         [](ScaleTest&) {
             GameObject* go = Runtime::get().createObject("Capsule");
             auto* c = go->addComponent<CapsuleCollider>();
             c->radius = 0.25f;
             c->height = 2;
             c->direction = 1;
             return kinematic(go);
         },
         0.5f, 1.0f, 0.5f, false},
        {"static box", [](ScaleTest& t) { return t.box("Wall", Vec3(0), Vec3(1)); }, 2, 0.5f, 1.0f, true},
        {"compound of a body's children",
         [](ScaleTest& t) {
             GameObject* go = kinematic(Runtime::get().createObject("Rack"));
             t.box("Lower", Vec3(0, 0, 0), Vec3(1), 0, go->transform());
             t.box("Upper", Vec3(0, 1, 0), Vec3(1), 0, go->transform());
             return go;
         },
         2, 1.5f, 3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = c.make(*this);
        steps(2);
        EXPECT_NEAR(surfaceBelow(0, 0), c.topBefore, 1e-3f);
        const PhysicsWorld::Stats before = stats();
        // Scaled over several steps, as a tween does.
        for (int i = 1; i <= 10; ++i) {
            const float s = 1 + (c.scale - 1) * float(i) / 10;
            go->transform()->setLocalScale(Vec3(s));
            steps(1);
        }
        EXPECT_EQ(stats().bodyBuilds, before.bodyBuilds) << "no body made again";
        EXPECT_NEAR(surfaceBelow(0, 0), c.topAfter, 1e-3f) << "queries see the new size";
        // Something dropped on it lands on the new top.
        GameObject* pebble = sphere("Pebble", Vec3(0.05f, c.topAfter + 0.5f, 0.05f), 0.1f, 0.1f);
        steps(100);
        if (c.flatTop) {
            EXPECT_NEAR(pebble->transform()->position().y, c.topAfter + 0.1f, 0.02f) << "collides at the new size";
        }
        runtime->destroy(pebble);
        runtime->destroy(go);
        steps(1);
    }
}

TEST_F(ScaleTest, AScaledBodyKeepsItsJointsAndTheirAnchorsMoveWithTheScale) {
    // A weight hanging from the bottom of a kinematic post; the post doubles in size, its bottom
    // (where the joint's connected anchor sits) goes half a unit down, and the weight with it.
    GameObject* post = box("Post", Vec3(0, 5, 0), Vec3(0.2f, 1, 0.2f), 1);
    bodyOf(post)->setKinematic(true);
    GameObject* weight = box("Weight", Vec3(0, 4.4f, 0), Vec3(0.2f), 1);
    auto* j = weight->addComponent<ConfigurableJoint>();
    j->connectedBody = bodyOf(post);
    j->anchor = Vec3(0, 0.1f, 0); // the weight's top, at the post's bottom (4.5)
    j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
    j->angularXMotion = j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Locked;
    steps(50);
    ASSERT_TRUE(j->isConnected());
    EXPECT_NEAR(weight->transform()->position().y, 4.4f, 0.01f);
    const PhysicsWorld::Stats before = stats();
    for (int i = 1; i <= 10; ++i) {
        post->transform()->setLocalScale(Vec3(1 + 0.1f * float(i)));
        steps(1);
    }
    steps(50);
    EXPECT_EQ(stats().jointBuilds, before.jointBuilds) << "the joint was not connected again";
    EXPECT_EQ(stats().bodyBuilds, before.bodyBuilds);
    EXPECT_EQ(stats().constraints, before.constraints);
    EXPECT_TRUE(j->isConnected());
    // The post's bottom is now at 4; the anchor on the weight is its own (it was not scaled).
    EXPECT_NEAR(weight->transform()->position().y, 3.9f, 0.01f);
}

} // namespace
} // namespace rr::test
