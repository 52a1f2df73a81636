// A 15-body character standing on its joint drives: held at 5000 (root) and 500 (limbs), limp
// at 25, up again when the drives return, never flying apart, and turned toward the player by
// the lock-on arithmetic.

#include "PhysicsFixture.h"
#include "support/TestRagdoll.h"

#include "platform/physics/Joints.h"

#include <cmath>

namespace rr::test {
namespace {

class RagdollTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        buildTestFloor();
    }
    static float uprightness(const TestRagdoll& r) { return glm::dot(r.root()->rotation() * Vec3(0, 1, 0), Vec3(0, 1, 0)); }
    // Largest distance between a joint's two anchors: a ragdoll coming apart.
    static float widestJointGap(const TestRagdoll& r) {
        float widest = 0;
        for (std::size_t i = 1; i < r.joints.size(); ++i) {
            const ConfigurableJoint* j = r.joints[i];
            const Vec3 other = j->connectedBody->transform()->transformPoint(j->connectedAnchor);
            widest = std::max(widest, math::distance(j->worldAnchor(), other));
        }
        return widest;
    }
};

TEST_F(RagdollTest, StandsTenSecondsOnItsDrives) {
    struct Placement {
        Vec3 position;
        float yaw;
    };
    const Placement placements[] = {{Vec3(0), 0}, {Vec3(3.3f, 0, -2), 37}, {Vec3(-5, 0, 4), 180}};
    for (const Placement& at : placements) {
        SCOPED_TRACE(::testing::Message() << "yaw " << at.yaw);
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        buildTestFloor();
        TestRagdoll r = buildTestRagdoll(at.position, math::euler(0, at.yaw, 0));
        EXPECT_NEAR(r.totalMass(), 64.4f, 0.1f);
        steps(50);
        const float standing = r.pelvisHeight();
        EXPECT_GT(standing, 0.9f);
        for (int i = 0; i < 500; ++i) {
            steps(1);
            ASSERT_NEAR(r.pelvisHeight(), standing, 0.03f) << "at " << float(i) * kStep << " s";
            ASSERT_GT(uprightness(r), 0.995f);
            ASSERT_LT(r.fastestPart(), 0.5f);
        }
        EXPECT_GT(r.parts[TestRagdoll::Head]->position().y, 1.6f);
        EXPECT_LT(widestJointGap(r), 0.01f);
        const Vec3 facing = r.root()->rotation() * Vec3(0, 0, 1);
        EXPECT_GT(glm::dot(facing, math::euler(0, at.yaw, 0) * Vec3(0, 0, 1)), 0.999f) << "it keeps its placement";
    }
}

TEST_F(RagdollTest, GoesLimpAtTwentyFiveAndStandsUpWhenTheDrivesReturn) {
    TestRagdoll r = buildTestRagdoll(Vec3(0));
    steps(50);
    r.setDrives(25, 25);
    float lowest = 10, fastest = 0;
    for (int i = 0; i < 200; ++i) {
        steps(1);
        lowest = std::min(lowest, r.pelvisHeight());
        fastest = std::max(fastest, r.fastestPart());
    }
    EXPECT_LT(lowest, 0.3f) << "collapses to the floor";
    EXPECT_LT(uprightness(r), 0.5f) << "and lies down";
    EXPECT_LT(fastest, 8) << "falling, not flying apart";

    r.setDrives(5000, 500);
    steps(150);
    EXPECT_GT(r.pelvisHeight(), 0.88f) << "back on its feet";
    EXPECT_GT(uprightness(r), 0.99f);
    steps(100);
    EXPECT_GT(r.pelvisHeight(), 0.88f) << "and stays up";
    EXPECT_LT(r.fastestPart(), 0.5f);
    EXPECT_LT(widestJointGap(r), 0.01f);
}

TEST_F(RagdollTest, ViolentHitsNeverBlowItApart) {
    TestRagdoll r = buildTestRagdoll(Vec3(0, 2, 0)); // dropped from 2 units
    steps(10);
    // A projectile's push on every part, then a barrel blast next to it, then limp.
    for (RigidBody* p : r.parts) p->addForce(Vec3(40, 0, 0), ForceMode::Impulse);
    steps(5);
    for (RigidBody* p : r.parts) p->addExplosionForce(3000, Vec3(-1, 1, 0), 20, 1.5f);
    float fastest = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        fastest = std::max(fastest, r.fastestPart());
        ASSERT_TRUE(std::isfinite(r.root()->position().x));
        // A 0.7 kg hand takes a 57 unit-per-second kick: its joint stretches for a moment.
        ASSERT_LT(widestJointGap(r), 0.3f) << "joints hold under the blow, step " << i;
    }
    EXPECT_LT(fastest, 60) << "hard hits, but nothing runs away";
    EXPECT_GT(fastest, 15) << "the blow really launched it";
    r.setDrives(25, 25);
    steps(400);
    EXPECT_LT(r.fastestPart(), 0.5f) << "it comes to rest";
    EXPECT_LT(widestJointGap(r), 0.02f);
    for (RigidBody* p : r.parts) {
        EXPECT_GT(p->position().y, -0.01f) << "nothing sank through the floor";
        EXPECT_LT(p->position().y, 1.0f) << "lying down";
    }
}

// The lock-on of the active ragdoll: each frame the root joint's target is slerped toward the
// inverse of the look rotation away from the player, flattened.
TEST_F(RagdollTest, LockOnTurnsTheCharacterToFaceThePlayer) {
    const Vec3 players[] = {Vec3(0, 0, -10), Vec3(-10, 1.5f, 0), Vec3(8, 1, 8), Vec3(3, 0, -6)};
    for (const Vec3& player : players) {
        SCOPED_TRACE(::testing::Message() << "player at " << player.x << ", " << player.z);
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        buildTestFloor();
        // Enemies rest facing -Z, toward a rig that travels along +Z.
        TestRagdoll r = buildTestRagdoll(Vec3(0), math::euler(0, 180, 0));
        ConfigurableJoint* root = r.rootJoint();
        const float turnSpeed = 6;
        for (int frame = 0; frame < 240; ++frame) {
            const Vec3 toPlayer = player - r.root()->position();
            Vec3 away = -math::normalized(toPlayer);
            away.y = 0;
            const Quat q = math::lookRotation(away);
            root->setTargetRotation(math::slerp(root->targetRotation, glm::inverse(q), kFrame * turnSpeed));
            runtime->tick(kFrame);
        }
        Vec3 flat = player - r.root()->position();
        flat.y = 0;
        const Vec3 forward = r.root()->rotation() * Vec3(0, 0, 1);
        EXPECT_GT(glm::dot(forward, math::normalized(flat)), 0.98f) << "its forward points at the player";
        EXPECT_GT(uprightness(r), 0.99f) << "turning, it stays upright";
        EXPECT_GT(r.pelvisHeight(), 0.88f);
    }
}

} // namespace
} // namespace rr::test
