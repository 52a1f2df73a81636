// Bodies: falling and resting, force modes, explosions, kinematic motion, teleports, freezing,
// run-time switches, sleep, compounds and scale.

#include "PhysicsFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

#include <cmath>

namespace rr::test {
namespace {

class RigidBodyTest : public PhysicsTest {};

TEST_F(RigidBodyTest, DroppedBoxComesToRestOnTheGround) {
    floor();
    GameObject* go = box("Crate", Vec3(0, 3, 0), Vec3(1), 5);
    go->transform()->setEulerAngles(Vec3(20, 35, 10)); // lands on an edge and tips flat
    RigidBody* rb = bodyOf(go);

    steps(20);
    // Twenty steps are 0.4 s, in which a free fall under 9.81 covers about 0.8, so the centre
    // should be near 2.2 and still clear of the floor.
    EXPECT_LT(go->transform()->position().y, 2.5f) << "it falls";
    steps(230);
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.02f) << "a unit box rests with its centre half a unit up";
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    // The absolute value also accepts a box lying upside down. A box resting on one of its sides
    // would give 0 and fail, so the starting angles must let it tip back onto its top or bottom.
    EXPECT_GT(std::fabs(glm::dot(go->transform()->up(), Vec3(0, 1, 0))), 0.99f) << "flat on a face";
    steps(150);
    EXPECT_TRUE(rb->isSleeping()) << "a box at rest falls asleep";
    // Checked again after falling asleep, so that a box that slowly sank or was frozen above the
    // floor would show up.
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityOverOneStep) {
    struct Case {
        ForceMode mode;
        float expectedSpeed; // after one 0.02 s step, 10 units along x on a 2 kg body
    };
    // For 10 units on 2 kg these come to 0.1, 0.2, 5 and 10. Force and Impulse divide by the mass,
    // while Force and Acceleration also scale with the step length.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject* go = sphere("Ball", Vec3(0, 10, 0), 0.5f, 2);
        RigidBody* rb = bodyOf(go);
        rb->useGravity = false;
        rb->angularDrag = 0;
        // Puts the ball into the simulation first, so that exactly one step lies between the push
        // and the reading.
        steps(1);
        rb->addForce(Vec3(10, 0, 0), c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << "mode " << int(c.mode);
        // No new push is given here. A force that lingered would double the speed, for example
        // from 0.1 to 0.2 in Force mode.
        steps(1);
        const float afterAnother = rb->velocity().x;
        EXPECT_NEAR(afterAnother, c.expectedSpeed, 1e-3f) << "forces last one step only, mode " << int(c.mode);
        // The next mode starts its ball at the same spot, so this one has to be gone at once or
        // the two would overlap.
        destroyImmediate(go);
    }
}

TEST_F(RigidBodyTest, ForceAtAPositionAlsoTurnsTheBody) {
    GameObject* a = box("Off centre", Vec3(0, 10, 0), Vec3(1), 1);
    GameObject* b = box("Centred", Vec3(5, 10, 0), Vec3(1), 1);
    for (GameObject* go : {a, b}) bodyOf(go)->useGravity = false;
    steps(1);
    // A push along +x above the centre turns the box about -z.
    bodyOf(a)->addForceAtPosition(Vec3(10, 0, 0), Vec3(0, 10.5f, 0), ForceMode::Impulse);
    bodyOf(b)->addForceAtPosition(Vec3(10, 0, 0), Vec3(5, 10, 0), ForceMode::Impulse);
    steps(1);
    // The arm is 0.5 up and the impulse 10 along x, which gives 5 about -z. A unit cube of 1 kg
    // has an inertia of 1/6, so the uncapped spin would be 30 rad/s; the bound tests the direction
    // and a clear size, not the exact rate.
    EXPECT_LT(bodyOf(a)->angularVelocity().z, -1.0f);
    // The second box gets the same impulse through its centre, where the arm is zero, so it must
    // not turn at all.
    EXPECT_NEAR(glm::length(bodyOf(b)->angularVelocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(bodyOf(a)->velocity().x, 10.0f, 1e-3f) << "the centre still gets the whole impulse";
}

TEST_F(RigidBodyTest, ExplosionFallsOffWithDistanceAndLiftsWithTheModifier) {
    // Unit-mass balls level with the blast, along +x; radius 6, impulse 12.
    const float distances[] = {1, 3, 5, 7};
    std::vector<RigidBody*> balls;
    for (float d : distances) {
        RigidBody* rb = bodyOf(sphere("Ball", Vec3(d, 5, 0), 0.2f, 1));
        rb->useGravity = false;
        balls.push_back(rb);
    }
    steps(1);
    for (RigidBody* rb : balls) rb->addExplosionForce(12, Vec3(0, 5, 0), 6, 0, ForceMode::Impulse);
    // One step is also short enough to keep the balls apart: the fastest moves 10 * 0.02 = 0.2,
    // and the gaps between them are 1.6.
    steps(1);
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const float d = distances[i];
        // The push falls linearly to zero at the radius: 10 at distance 1, 6 at 3 and 2 at 5. The
        // ball at 7 lies outside and must get exactly nothing, not a negative pull.
        const float expected = d < 6 ? 12 * (1 - d / 6) : 0;
        EXPECT_NEAR(balls[i]->velocity().x, expected, 1e-3f) << "at distance " << d;
        EXPECT_NEAR(balls[i]->velocity().y, 0, 1e-4f) << "no lift without the modifier";
    }

    // The modifier lowers the blast centre, so the push leans upward.
    RigidBody* lifted = bodyOf(sphere("Lifted", Vec3(20 + 3, 5, 0), 0.2f, 1));
    lifted->useGravity = false;
    steps(1);
    lifted->addExplosionForce(12, Vec3(20, 5, 0), 6, 3, ForceMode::Impulse);
    steps(1);
    // Distance 3 of 6 leaves a speed of 6. With the blast centre lowered by 3 the direction is (3,
    // 3), so each part is 6 / sqrt(2), about 4.24. Measuring the falloff from the lowered centre
    // would use a distance of 4.24 and give only about 3.5.
    const Vec3 v = lifted->velocity();
    EXPECT_NEAR(glm::length(v), 12 * (1 - 3.0f / 6), 1e-3f) << "the falloff uses the true centre";
    EXPECT_NEAR(v.y, v.x, 1e-3f) << "from 3 units below, 3 units out: 45 degrees up";
    EXPECT_GT(v.y, 0);
}

TEST_F(RigidBodyTest, KinematicBodyIsNotMovedByContactsAndPushesDynamicOnes) {
    floor();
    // Its leading face starts at -1.5 and the crate's near face at -0.5, so the pusher travels one
    // unit, about 33 steps, before they touch.
    GameObject* pusher = box("Pusher", Vec3(-2, 0.5f, 0), Vec3(1), 1);
    RigidBody* kin = bodyOf(pusher);
    kin->setKinematic(true);
    GameObject* crate = box("Crate", Vec3(0, 0.5f, 0), Vec3(1), 1);
    // A heavy body dropped onto a kinematic platform does not move the platform.
    GameObject* platform = box("Platform", Vec3(10, 1, 0), Vec3(3, 0.2f, 3), 1);
    bodyOf(platform)->setKinematic(true);
    // Fifty times the platform's mass, so a platform that took part in contacts as a dynamic body
    // would clearly be driven down.
    GameObject* load = box("Load", Vec3(10, 3, 0), Vec3(1), 50);

    for (int i = 1; i <= 100; ++i) {
        // The target is given anew before each step, 0.03 further on, which amounts to 1.5 units
        // per second.
        kin->movePosition(Vec3(-2 + 0.03f * float(i), 0.5f, 0));
        steps(1);
        ASSERT_NEAR(pusher->transform()->position().x, -2 + 0.03f * float(i), 1e-4f) << "the kinematic path is exact";
    }
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-5f);
    EXPECT_GT(crate->transform()->position().x, 0.4f) << "the crate was pushed ahead";
    // This is the tight check. The pusher ends at x = 1, and two unit boxes side by side have
    // their centres 1 apart, so the crate should be near 2; the 0.95 leaves a little room for
    // contact overlap.
    EXPECT_GT(crate->transform()->position().x, pusher->transform()->position().x + 0.95f) << "and not passed through";
    EXPECT_NEAR(platform->transform()->position().y, 1.0f, 1e-5f);
    // The platform's top is at 1 + 0.1 and the load's half height is 0.5, which gives 1.6.
    EXPECT_NEAR(load->transform()->position().y, 1.6f, 0.03f) << "the load rests on the platform";
}

TEST_F(RigidBodyTest, MovingTheTransformTeleportsBodiesAndStaticColliders) {
    GameObject* go = sphere("Ball", Vec3(0, 5, 0), 0.5f, 1);
    RigidBody* rb = bodyOf(go);
    rb->useGravity = false;
    steps(1);
    rb->setVelocity(Vec3(1, 0, 0));
    // Writes the transform, not the body, so the simulation has to notice the move and carry it
    // over to the body at the next step.
    go->transform()->setPosition(Vec3(30, 5, 0));
    steps(1);
    // The step first takes over the new place and then moves on at 1 unit per second for 0.02 s,
    // giving 30.02. Treating the jump as motion would instead leave a speed of about 1500.
    EXPECT_NEAR(rb->position().x, 30 + kStep, 1e-3f) << "moved there and kept its velocity";
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);

    GameObject* wall = box("Wall", Vec3(0, 0, 10), Vec3(2, 2, 0.5f));
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, hit));
    // The wall is 0.5 thick, so its near face is 0.25 in front of its centre at 10.
    EXPECT_NEAR(hit.distance, 9.75f, 1e-3f);
    wall->transform()->setPosition(Vec3(0, 0, 20));
    steps(1);
    ASSERT_TRUE(Physics::raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, hit));
    EXPECT_NEAR(hit.distance, 19.75f, 1e-3f) << "a static collider follows its transform";
}

TEST_F(RigidBodyTest, FrozenAxesDoNotMove) {
    GameObject* a = box("No spin", Vec3(0, 10, 0), Vec3(1), 1);
    bodyOf(a)->constraints = RigidbodyConstraints::FreezeRotation;
    bodyOf(a)->useGravity = false;
    GameObject* b = box("Hovering", Vec3(5, 10, 0), Vec3(1), 1);
    // Gravity is left on for this box on purpose, because the frozen Y axis has to hold against it
    // for all 25 steps.
    bodyOf(b)->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ;
    steps(1);
    bodyOf(a)->addForceAtPosition(Vec3(10, 0, 0), Vec3(0, 10.5f, 0), ForceMode::Impulse);
    // The 7 along z must be lost entirely, while the 2 along x is kept. After 25 steps, or 0.5 s,
    // that makes x = 6.
    bodyOf(b)->addForce(Vec3(2, 0, 7), ForceMode::VelocityChange);
    steps(25);
    EXPECT_NEAR(glm::length(bodyOf(a)->angularVelocity()), 0, 1e-5f);
    EXPECT_LT(math::angle(a->transform()->rotation(), Quat(1, 0, 0, 0)), 0.01f) << "degrees";
    EXPECT_NEAR(b->transform()->position().y, 10, 1e-5f) << "gravity does not pull a frozen axis";
    EXPECT_NEAR(b->transform()->position().z, 0, 1e-5f);
    EXPECT_NEAR(b->transform()->position().x, 5 + 2 * 25 * kStep, 1e-3f) << "free axes still move";
}

TEST_F(RigidBodyTest, KinematicAndGravitySwitchAtRunTime) {
    GameObject* go = box("Piece", Vec3(0, 10, 0), Vec3(1), 4);
    RigidBody* rb = bodyOf(go);
    rb->setKinematic(true);
    rb->sleep();
    steps(25);
    EXPECT_NEAR(go->transform()->position().y, 10, 1e-5f) << "kinematic: held";
    EXPECT_TRUE(rb->isSleeping());

    // The body was put to sleep above, so the release must also wake it. Otherwise it would hang
    // at 10 although it is dynamic again.
    rb->setKinematic(false);
    steps(25);
    EXPECT_LT(go->transform()->position().y, 9.5f) << "released: falls";

    rb->setUseGravity(false);
    // Turning gravity off does not remove the speed gained in the fall, so it has to be cleared
    // before the box can be expected to hover.
    rb->setVelocity(Vec3(0));
    const float y = go->transform()->position().y;
    steps(25);
    EXPECT_NEAR(go->transform()->position().y, y, 1e-4f) << "no gravity: floats";

    // Field writes without the setters take effect at the next step.
    rb->useGravity = true;
    steps(25);
    EXPECT_LT(go->transform()->position().y, y - 0.5f);
}

TEST_F(RigidBodyTest, SleepingBodyWakesWhenPushed) {
    floor();
    GameObject* go = box("Crate", Vec3(0, 0.5f, 0), Vec3(1), 1);
    RigidBody* rb = bodyOf(go);
    steps(2);
    rb->sleep();
    EXPECT_TRUE(rb->isSleeping());
    steps(10);
    EXPECT_TRUE(rb->isSleeping());
    rb->addForce(Vec3(0, 0, 3), ForceMode::VelocityChange);
    // Read before another step runs: the push itself must wake the body, since a sleeping one
    // would not be moved by the next step.
    EXPECT_FALSE(rb->isSleeping());
    steps(5);
    EXPECT_GT(go->transform()->position().z, 0.1f);
}

TEST_F(RigidBodyTest, ChildCollidersFormOneCompoundBody) {
    floor();
    // A dumbbell: a body on the parent, two spheres on children, nothing on the bar.
    GameObject* bell = createObject("Dumbbell");
    bell->transform()->setPosition(Vec3(0, 2, 0));
    auto* rb = bell->addComponent<RigidBody>();
    // This is the mass of the whole dumbbell. The children carry only colliders and add shape, not
    // bodies of their own.
    rb->mass = 3;
    GameObject* left = createObject("Left", bell->transform());
    left->transform()->setLocalPosition(Vec3(-1, 0, 0));
    left->addComponent<SphereCollider>()->radius = 0.3f;
    GameObject* right = createObject("Right", bell->transform());
    right->transform()->setLocalPosition(Vec3(1, 0, 0));
    right->addComponent<SphereCollider>()->radius = 0.6f; // heavier end

    steps(1);
    EXPECT_EQ(left->getComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(right->getComponent<Collider>()->attachedRigidbody(), rb);
    // By volume the spheres weigh 0.216 to 0.027, or 8 to 1, which puts the centre near (8 - 1) /
    // 9 = 0.78. A body that ignored its shapes would have it at 0.
    EXPECT_GT(rb->worldCenterOfMass().x, 0.5f) << "the centre of mass leans to the bigger sphere";
    steps(200);
    // Each end rests at its own radius, so the bar lies tilted. The two heights can hold together
    // only if both spheres belong to one rigid body.
    EXPECT_NEAR(left->transform()->position().y, 0.3f, 0.03f) << "both ends on the floor";
    EXPECT_NEAR(right->transform()->position().y, 0.6f, 0.03f);
    EXPECT_NEAR(math::distance(left->transform()->position(), right->transform()->position()), 2.0f, 1e-3f)
        << "the children move with the body";

    // Re-parented out from under the body, a collider becomes static.
    left->transform()->setParent(nullptr);
    steps(1);
    EXPECT_EQ(left->getComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(RigidBodyTest, CollidersScaleWithTheirTransform) {
    floor();
    GameObject* go = box("Big crate", Vec3(0, 3, 0), Vec3(1), 1);
    go->transform()->setLocalScale(Vec3(2));
    steps(200);
    EXPECT_NEAR(go->transform()->position().y, 1.0f, 0.02f);
    // Shrinking about the centre at 1 leaves the bottom at 0.75, in the air. A crate that has
    // fallen asleep by now must therefore be woken by the change to drop to 0.25.
    go->transform()->setLocalScale(Vec3(0.5f));
    steps(100);
    EXPECT_NEAR(go->transform()->position().y, 0.25f, 0.02f) << "a scale change at run time resizes the shape";
}

} // namespace
} // namespace rr::test

namespace rr::test {
namespace {

class MeshColliderTest : public PhysicsTest {
protected:
    void TearDown() override {
        // The provider is static and outlives a test, so it is cleared here. Otherwise its lambda
        // would keep supplying meshes to later tests.
        MeshCollider::setMeshProvider(nullptr);
        PhysicsTest::TearDown();
    }
    static std::vector<Vec3> cube(float half) {
        std::vector<Vec3> v;
        // The three low bits of i pick the sign on x, y and z. For example i = 5 (binary 101)
        // gives (half, -half, half).
        for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
        return v;
    }
};

TEST_F(MeshColliderTest, ConvexHullsAndStaticMeshesCollide) {
    // A static triangle-mesh floor: one 20 x 20 quad at y = 0.
    GameObject* ground = createObject("Mesh floor");
    auto* mesh = ground->addComponent<MeshCollider>();
    mesh->convex = false;
    mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Both triangles are wound so that their right-hand normal points to +Y, which the ray's hit
    // normal confirms below.
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    // A convex hull body built from a cube's corners, scaled by its transform.
    GameObject* rock = createObject("Rock");
    rock->transform()->setPosition(Vec3(0, 2, 0));
    rock->transform()->setLocalScale(Vec3(2));
    // The corners are at 0.25 and the transform doubles them, so the hull is one unit wide. If the
    // scale were ignored, the rock would come to rest at 0.25.
    rock->addComponent<MeshCollider>()->vertices = cube(0.25f);
    rock->addComponent<RigidBody>();
    // No vertices of its own: the mesh comes from the provider (the renderer's meshes).
    auto shared = std::make_shared<MeshData>();
    shared->vertices = cube(0.5f);
    MeshCollider::setMeshProvider([shared](const GameObject& go) { return go.name == "Crate" ? shared : nullptr; });
    GameObject* crate = createObject("Crate");
    crate->transform()->setPosition(Vec3(3, 2, 0));
    crate->addComponent<MeshCollider>();
    crate->addComponent<RigidBody>();
    // Non-convex on a body: it collides as its hull (a body cannot carry a triangle mesh).
    GameObject* hollow = createObject("Hollow");
    hollow->transform()->setPosition(Vec3(-3, 2, 0));
    auto* hollowMesh = hollow->addComponent<MeshCollider>();
    hollowMesh->convex = false;
    hollowMesh->vertices = cube(0.5f);
    // One face of the cube only. Coming to rest at 0.5 therefore shows that the hull is built from
    // all eight corners and not from this triangle.
    hollowMesh->triangles = {0, 1, 2};
    hollow->addComponent<RigidBody>();

    steps(150);
    EXPECT_NEAR(rock->transform()->position().y, 0.5f, 0.03f) << "a 1 unit hull rests half a unit up";
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(hollow->transform()->position().y, 0.5f, 0.03f);
    RaycastHit hit;
    // Starts 3 above the floor at a corner that the three bodies, in a row at z = 0, cannot reach,
    // so only the mesh floor can be hit.
    ASSERT_TRUE(Physics::raycast(Vec3(-5, 3, 5), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
}

} // namespace
} // namespace rr::test

namespace rr::test {
namespace {

TEST_F(RigidBodyTest, ABodyThatLeavesTheWorldIsDeactivatedAtItsLastGoodPose) {
    GameObject* stray = sphere("Stray", Vec3(9990, 0, 0), 0.5f, 1);
    // A bystander well inside the world, which must stay active when the other one is removed.
    GameObject* stays = sphere("Stays", Vec3(0, 100, 0), 0.5f, 1);
    bodyOf(stray)->useGravity = false;
    bodyOf(stays)->useGravity = false;
    steps(1);
    // At 2000 units per second one step covers 40 units, so the ball goes from 9990 to 10030 in a
    // single step. The transform must therefore keep the pose from before that step.
    bodyOf(stray)->setVelocity(Vec3(2000, 0, 0));
    LogCapture logs;
    steps(3);
    EXPECT_FALSE(stray->activeSelf()) << "thrown past the world's edge";
    EXPECT_TRUE(logs.contains("left the world", LogLevel::Warning));
    EXPECT_LT(stray->transform()->position().x, 10000.5f) << "the transform keeps a pose inside the world";
    EXPECT_TRUE(stays->activeSelf());
    // Back from its pool, inside the world, it simulates again.
    stray->transform()->setPosition(Vec3(0, 5, 0));
    // The move comes first, so that the body re-enters the simulation inside the world and not at
    // the edge where it was switched off.
    stray->setActive(true);
    // Replaces the speed of the throw. At 1 unit per second the five steps below cover 0.1, twice
    // what the check asks for.
    bodyOf(stray)->setVelocity(Vec3(1, 0, 0));
    steps(5);
    EXPECT_TRUE(stray->activeSelf());
    EXPECT_GT(stray->transform()->position().x, 0.05f);
}

} // namespace
} // namespace rr::test
