// Characters that stop existing, or lose parts, while they walk; and pursuit driving the
// controller: the lock-on armed a second in, the walk started when the rig is in reach, the
// level lost when the body reaches the rig.

#include "game/support/RagdollFixture.h"

#include "enemies/FollowPlayer.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "weapon/GunMovement.h"
#include "weapon/PlayerManager.h"

#include <algorithm>
#include <cmath>

namespace rr::test {
namespace {

// Walks ragdoll characters towards the target, then deactivates, destroys or dismembers one of
// them and measures what the physics does afterwards. walkTwo brings two characters to the same
// starting state and leaves them in a and b, which the tests then use. Distances and constraint
// counts are read before and after each change, so the checks are relative. A second fixture turns
// the target into a rig and lets FollowPlayer drive a single character, following lock-on, walk
// and loss in time order.
class LifecycleTest : public RagdollFixture {
protected:
    // Two characters walking side by side at the target, `a` caught in the middle of a step.
    void walkTwo() {
        a = spawn(Vec3(-1.5f, 0, 0));
        b = spawn(Vec3(1.5f, 0, 0));
        seconds(1.5f);
        for (APRController* apr : {a, b}) {
            apr->InitLockOn(target());
            apr->InitMove(target());
        }
        seconds(1);
        // Moves on in small steps, at most 60 of them, until the right step has been running for
        // more than 0.05. The bound keeps a character that never steps from looping forever; the
        // assertion below then reports it.
        for (int f = 0; f < 60 && !(a->StepRight && a->Step_R_timer > 0.05f); ++f) frames(1, kStep);
        ASSERT_TRUE(a->StepRight) << "caught mid-step";
    }
    static bool finite(APRController* apr) {
        // Summing the coordinates is enough, since a NaN or an infinity in one of them leaves the
        // sum non-finite. Empty slots are skipped, so a character that has lost parts can still be
        // tested.
        for (auto& body : apr->rb)
            if (body && !std::isfinite(body->position().x + body->position().y + body->position().z)) return false;
        return true;
    }
    APRController* a = nullptr;
    APRController* b = nullptr;
};

TEST_F(LifecycleTest, DeactivatedMidStepItPausesAndWalksOnWhenActiveAgain) {
    walkTwo();
    const int constraints = runtime->system<PhysicsWorld>().stats().constraints;
    const Vec3 paused = root(a)->position();
    a->gameObject()->setActive(false);
    seconds(1);
    EXPECT_LT(runtime->system<PhysicsWorld>().stats().constraints, constraints) << "its joints left the world";
    EXPECT_EQ(root(a)->position(), paused);
    const float bBefore = flatDistance(root(b)->position(), target()->position());
    seconds(1);
    EXPECT_LT(flatDistance(root(b)->position(), target()->position()), bBefore - 1.5f) << "the other walks on";

    a->gameObject()->setActive(true);
    const float aBefore = flatDistance(root(a)->position(), target()->position());
    float fastest = 0;
    for (int f = 0; f < 120; ++f) {
        frames(1);
        // Frames 0 to 20 are left out of the peak, which gives the reactivated joints time to
        // settle before the speed limit applies.
        if (f > 20) fastest = std::max(fastest, fastestPart(a));
    }
    EXPECT_LT(flatDistance(root(a)->position(), target()->position()), aBefore - 2) << "and so does it";
    EXPECT_LT(fastest, 20);
    EXPECT_LT(widestJointGap(a), 0.15f);
    EXPECT_GT(uprightness(a), 0.95f);
}

TEST_F(LifecycleTest, DestroyedMidStepItLeavesNothingBehind) {
    walkTwo();
    // The Ref handles read false once their object is destroyed. The plain pointer a gives no such
    // sign and must not be used after destroy.
    Ref<APRController> gone(a);
    Ref<RigidBody> head(part(a, 2));
    const PhysicsWorld::Stats before = runtime->system<PhysicsWorld>().stats();
    destroy(a->gameObject());
    frames(1);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(head);
    const PhysicsWorld::Stats after = runtime->system<PhysicsWorld>().stats();
    EXPECT_EQ(after.bodies, before.bodies - 16) << "15 parts and the clutch anchor";
    EXPECT_LT(after.constraints, before.constraints);
    const float bBefore = flatDistance(root(b)->position(), target()->position());
    seconds(2);
    EXPECT_LT(flatDistance(root(b)->position(), target()->position()), bBefore - 3);
    EXPECT_TRUE(finite(b));
}

TEST_F(LifecycleTest, LosingALegMidStepSkipsTheMissingJoints) {
    walkTwo();
    // What a leg hit at zero hit points does: the lower leg and the foot come off.
    destroy(a->joint(BodyParts::LowerRightLeg));
    destroy(a->joint(BodyParts::RightFoot));
    frames(1);
    ASSERT_FALSE(a->joint(BodyParts::LowerRightLeg));
    for (int f = 0; f < 180; ++f) {
        frames(1);
        ASSERT_TRUE(finite(a)) << "frame " << f;
    }
    a->ActivateRagdoll();
    // The lower leg's joint is gone, so -1 stands for no joint. The upper legs that remain still
    // switch, to 25 when limp and back to 500 afterwards.
    EXPECT_EQ(spring(a, BodyParts::LowerRightLeg), -1);
    EXPECT_EQ(spring(a, BodyParts::UpperRightLeg), 25);
    a->DeactivateRagdoll();
    EXPECT_EQ(spring(a, BodyParts::UpperLeftLeg), 500);
    seconds(1);
    EXPECT_LT(part(a, 11)->position().y, 0.3f) << "the foot lies where it fell";
    for (int i : {0, 1, 2, 9, 12, 13, 14}) {
        auto* j = part(a, i)->gameObject()->getComponent<ConfigurableJoint>();
        if (!j->connectedBody) continue;
        // Measures how far a joint has been pulled apart: its own anchor against the matching
        // anchor point on the connected body, both in world space.
        EXPECT_LT(glm::distance(j->worldAnchor(), j->connectedBody->transform()->transformPoint(j->connectedAnchor)), 0.15f)
            << "the rest holds together at " << part(a, i)->gameObject()->name;
    }
}

class PursuitTest : public RagdollFixture {
protected:
    // The base SetUp has to run first, because target() and runtime are used straight after it.
    // The target itself becomes the rig, so walking to the target means walking to the rig.
    void SetUp() override {
        RagdollFixture::SetUp();
        target()->setPosition(Vec3(0, 1, -8));
        rig = target()->gameObject()->addComponent<GunMovement>();
        GameObject* manager = runtime->createObject("PlayerManager");
        manager->addComponent<PlayerManager>()->guns = {rig};
    }
    GunMovement* rig = nullptr;
};

TEST_F(PursuitTest, InReachItLocksOnWalksToTheRigAndLosesTheLevel) {
    APRController* apr = spawn(Vec3(0));
    auto* follow = apr->gameObject()->addComponent<FollowPlayer>();
    follow->maxDistance = 20;
    // The waits add up: 0.9 s is still too early, 1.1 s is past the lock-on, and 1.4 s is past the
    // first reach check.
    seconds(0.9f);
    EXPECT_FALSE(apr->lockOnBool) << "a second passes first";
    seconds(0.2f);
    EXPECT_TRUE(apr->lockOnBool);
    EXPECT_EQ(apr->PLAYER.get(), target());
    EXPECT_FALSE(apr->MoveOn) << "armed, not yet walking";
    seconds(0.3f);
    EXPECT_TRUE(apr->MoveOn) << "the first reach check starts the walk";
    EXPECT_TRUE(follow->follow);
    EXPECT_FALSE(follow->enabled());
    EXPECT_FALSE(gm()->loseGame);
    float caughtAt = -1;
    // caughtAt stays at -1 if the level is not lost within 6 s. The time counts from the start of
    // this loop, not from the spawn.
    for (float t = 0; t < 6 && caughtAt < 0; t += kFrame) {
        frames(1);
        if (gm()->loseGame) caughtAt = t;
    }
    ASSERT_GE(caughtAt, 0) << "the body reached the rig";
    EXPECT_GT(caughtAt, 2) << "walking 8 units takes a while";
    EXPECT_LT(math::distance(apr->Body->transform()->position(), target()->position()), 1.5f + 0.5f * apr->moveSpeed);
}

TEST_F(PursuitTest, OutOfReachItOnlyLocksOn) {
    APRController* apr = spawn(Vec3(0));
    // The rig is 8 units off along z, beyond the reach of 5. Moved to z = -4 it is about 4.1 away
    // with its height counted, and so within reach.
    apr->gameObject()->addComponent<FollowPlayer>()->maxDistance = 5;
    seconds(4);
    EXPECT_TRUE(apr->lockOnBool);
    EXPECT_FALSE(apr->MoveOn);
    EXPECT_LT(flatDistance(root(apr)->position(), Vec3(0)), 0.1f);
    // The rig comes closer: the next reach check starts the walk.
    target()->setPosition(Vec3(0, 1, -4));
    seconds(0.4f);
    EXPECT_TRUE(apr->MoveOn);
}

} // namespace
} // namespace rr::test
