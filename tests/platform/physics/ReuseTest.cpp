// Objects switched off and on again, as pooled projectiles and effects are: the world reuses
// the records of what left it, and nothing of a record's last life may show in the next.

#include "PhysicsFixture.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace rr::test {
namespace {

class ReuseTest : public PhysicsTest {};

TEST_F(ReuseTest, APooledProjectileFiredAgainFliesAndHitsAsNew) {
    // A trigger ball without gravity fired at a wall target, returned (switched off) after each
    // flight and fired again from the start.
    GameObject* target = box("Target", Vec3(0, 1, -10), Vec3(2));
    auto* targetLog = target->addComponent<HookLog>();
    GameObject* shot = sphere("Shot", Vec3(0, 1, 0), 0.2f, 1);
    shot->getComponent<Collider>()->isTrigger = true;
    bodyOf(shot)->setUseGravity(false);
    auto* shotLog = shot->addComponent<HookLog>();
    for (int flight = 0; flight < 4; ++flight) {
        SCOPED_TRACE(flight);
        shot->transform()->setPosition(Vec3(0, 1, 0));
        shot->setActive(true);
        EXPECT_EQ(bodyOf(shot)->velocity(), Vec3(0)) << "a body comes back at rest";
        bodyOf(shot)->setVelocity(Vec3(0, 0, -30));
        steps(30);
        EXPECT_EQ(targetLog->count("enter", "Shot"), flight + 1) << "one enter per flight";
        EXPECT_EQ(shotLog->count("enter", "Target"), flight + 1);
        EXPECT_LT(shot->transform()->position().z, -12.0f) << "flew through the target";
        EXPECT_NEAR(shot->transform()->position().y, 1.0f, 1e-3f) << "no gravity";
        shot->setActive(false);
        steps(1);
    }
    EXPECT_EQ(targetLog->count("exit", "Shot"), 4) << "each flight passed through and left it";
}

TEST_F(ReuseTest, ARecordReusedByAnotherKindOfColliderHasItsShape) {
    // A box leaves the world and a sphere of another size takes its record; a kinematic body
    // leaves and a dynamic one takes its record. Each must be what its own fields say.
    floor();
    GameObject* crate = box("Crate", Vec3(0, 0.5f, 5), Vec3(1), 2);
    bodyOf(crate)->setKinematic(true);
    steps(2);
    destroy(crate);
    steps(1);
    GameObject* ball = sphere("Ball", Vec3(0, 3, 5), 0.5f, 1);
    steps(100);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 5, 5), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->gameObject(), ball);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.03f) << "a 0.5 sphere resting on the floor, not a unit box";
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f) << "dynamic: it fell and rests";
    // And the box again, under another name, where the ball's record is reused.
    destroy(ball);
    steps(1);
    GameObject* wide = box("Wide", Vec3(0, 0.25f, 5), Vec3(3, 0.5f, 3));
    steps(1);
    ASSERT_TRUE(Physics::raycast(Vec3(1.4f, 5, 5), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider->gameObject(), wide);
    EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
}

TEST_F(ReuseTest, AStageScaledInKeepsColliderSizesInStepWithItsScale) {
    // An enemy revealed by scaling it from 0.1 to 1 while its bodies are kinematic: every step
    // remakes its shapes, in place, at the scale of the moment.
    GameObject* enemy = createObject("Enemy");
    enemy->transform()->setPosition(Vec3(0, 0, 0));
    GameObject* part = sphere("Head", Vec3(0, 2, 0), 0.5f, 1);
    part->transform()->setParent(enemy->transform(), true);
    bodyOf(part)->setKinematic(true);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const float scale = 0.1f * float(i);
        enemy->transform()->setLocalScale(Vec3(scale));
        steps(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, hit));
        EXPECT_NEAR(hit.point.y, 2.0f * scale + 0.5f * scale, 0.01f);
    }
}

} // namespace
} // namespace rr::test
