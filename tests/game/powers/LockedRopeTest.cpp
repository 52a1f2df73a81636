// Attached ropes: the target's body held by the joint body, the enemy's joint force raised per
// rope, the later slow-down, and the rope gone with its target.

#include "game/support/CombatFixture.h"

#include "platform/physics/Joints.h"
#include "platform/physics/ParticleRope.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/SceneLoader.h"
#include "weapon/LockedRope.h"

namespace rr::test {
namespace {

// Ties ropes to targets under a spawned enemy and watches, over simulated time, what the joint
// body weighs and how long the rope lives. attachTo builds the holder, rope and joint objects by
// hand, and Init then binds them to a target and decides whether the joint takes part. The enemy
// has to be spawned first, because the ropes hang under it and its jointForce sets the weight of
// the first joint.
class LockedRopeTest : public CombatFixture {
protected:
    // A rope holder under the enemy (the rope belongs to it), with a rope and a joint body.
    LockedRope* attachTo(Enemy* e) {
        GameObject* holder = createObject("Rope Holder", e->transform());
        GameObject* ropeObj = createObject("Rope", holder->transform());
        ropeObj->addComponent<ParticleRope>();
        GameObject* jointObj = createObject("Joint", ropeObj->transform());
        // Inactive from the start, so a joint that is active after Init was switched on by Init.
        jointObj->setActive(false);
        auto* body = jointObj->addComponent<RigidBody>();
        body->useGravity = false;
        auto* fixed = jointObj->addComponent<FixedJoint>();
        auto* rope = ropeObj->addComponent<LockedRope>();
        rope->jointObject = jointObj;
        rope->JointRB = body;
        rope->fixedJoint = fixed;
        return rope;
    }
};

TEST_F(LockedRopeTest, AJointedRopeHoldsItsTargetAndWeighsOnTheEnemy) {
    Enemy* e = spawn({0, 0, 0});
    frames(2);
    // Read before any rope is attached: the first rope must weigh exactly this, the second this
    // plus one kJointForceStep.
    const float force = e->jointForce;
    LockedRope* first = attachTo(e);
    Transform* hand = part(e, 5)->transform();
    first->Init(Color(1, 0, 0, 1), true, hand);
    EXPECT_TRUE(first->jointObject->activeSelf());
    EXPECT_EQ(first->JointRB->mass, force);
    EXPECT_EQ(first->fixedJoint->connectedBody.get(), part(e, 5));
    ASSERT_EQ(first->t.size(), 1u);
    EXPECT_EQ(first->t[0]->endAttachment.get(), hand);
    LockedRope* second = attachTo(e);
    second->Init(Color(1, 0, 0, 1), true, hand);
    EXPECT_EQ(second->JointRB->mass, force + LockedRope::kJointForceStep) << "each rope weighs more";
    seconds(LockedRope::kSlowAfter + 0.1f);
    EXPECT_EQ(first->JointRB->mass, LockedRope::kLightMass);
}

TEST_F(LockedRopeTest, TheRopeGoesWithItsTarget) {
    Enemy* e = spawn({0, 0, 0});
    frames(2);
    GameObject* target = createObject("Target");
    target->addComponent<RigidBody>()->useGravity = false;
    LockedRope* rope = attachTo(e);
    // The Ref turns false once its object is destroyed, so the holder can still be asked about
    // after it has gone.
    Ref<GameObject> holder(rope->transform()->parent()->gameObject());
    rope->Init(Color(1, 1, 1, 1), false, target->transform());
    EXPECT_FALSE(rope->jointObject->activeSelf()) << "no joint asked for";
    seconds(1.5f);
    EXPECT_TRUE(holder);
    target->setActive(false);
    seconds(1.1f);
    EXPECT_FALSE(holder) << "the rope's parent goes at the next check";
}

} // namespace
} // namespace rr::test
