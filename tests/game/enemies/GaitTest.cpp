// The active ragdoll's locomotion: the leg bends of the walk cycle, walking toward a point with
// alternating steps, turning toward the player, the stun, the idle sway and the shared speed
// factor.

#include "game/support/RagdollFixture.h"

#include "enemies/FollowPlayer.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tween.h"
#include "services/GameConstants.h"

#include <algorithm>
#include <cmath>

namespace rr::test {
namespace {

// Checks the ragdoll's locomotion at two levels. Some tests call Walking() by hand and compare the
// joint targets it leaves, which gives exact numbers per call; the others let the simulation run
// and measure position, heading and uprightness. For those, InitLockOn starts the turning and
// InitMove the walking, mostly after a second or more in which the body settles. The sway tween
// and the speed factor are shared by all characters, so the tests on them spawn two where one
// character's effect on another matters.
class GaitTest : public RagdollFixture {
protected:
    static Vec3 facing(APRController* apr) {
        Vec3 f = apr->Root->transform()->forward();
        f.y = 0;
        return math::normalized(f);
    }
    // Both helpers drop the height, so their dot product compares headings alone and neither a
    // leaning body nor a raised target affects it.
    static Vec3 flatDirection(const Vec3& from, const Vec3& to) {
        Vec3 d = to - from;
        d.y = 0;
        return math::normalized(d);
    }
};

TEST_F(GaitTest, EachStepBendsTheLegTargetsWithoutRenormalising) {
    struct Case {
        const char* what;
        int slowDowns;        // DecreaseMovementSpeed calls
        float stepDuration;   // what they make of the defaults
        float stepHeight;
    };
    // Each slow-down adds 0.05 to the duration and takes 0.01 off the height: five calls turn 0.2
    // into 0.45 and 1.7 into 1.65.
    const Case cases[] = {{"defaults", 0, 0.2f, 1.7f}, {"five rope slow-downs", 5, 0.45f, 1.65f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is restarted by hand to give each case a fresh world, so the ragdoll has to
        // be spawned after this.
        TearDown();
        SetUp();
        APRController* apr = spawn(Vec3(0));
        frames(2);
        for (int i = 0; i < c.slowDowns; ++i) apr->DecreaseMovementSpeed();
        EXPECT_NEAR(apr->StepDuration, c.stepDuration, 1e-5f);
        EXPECT_NEAR(apr->StepHeight, c.stepHeight, 1e-5f);
        const float h = apr->StepHeight;
        auto target = [&](BodyParts p) { return apr->joint(p)->targetRotation; };

        // The walk cycle past its first step, the right leg stepping, every target at rest.
        apr->WalkForward = true;
        apr->Alert_Leg_Right = apr->Alert_Leg_Left = true;
        apr->StepRight = true;
        for (int k = 1; k <= 3; ++k) {
            apr->Walking();
            const Quat upper = target(BodyParts::UpperRightLeg), lower = target(BodyParts::LowerRightLeg);
            // Each call adds to the target left by the one before. At height 1.7 the thigh gains
            // 0.153 a call and reaches 0.459 after three, while the lower leg goes twice as far
            // the other way, to -0.918.
            EXPECT_NEAR(upper.x, 0.09f * h * float(k), 1e-5f) << "step " << k;
            EXPECT_NEAR(lower.x, -0.18f * h * float(k), 1e-5f) << "step " << k;
            EXPECT_EQ(upper.w, 1) << "only x changes";
            EXPECT_EQ(upper.y, 0);
            EXPECT_EQ(upper.z, 0);
            EXPECT_EQ(lower.w, 1);
        }
        // With w still 1 and x at 0.459 the length is about 1.10; at height 1.65 it is about 1.09.
        // A normalised target would give 1.
        EXPECT_GT(glm::length(target(BodyParts::UpperRightLeg)), 1.05f) << "not renormalised";

        // The right step lasts its duration, then the left one starts.
        int calls = 3;
        while (apr->StepRight && calls < 100) {
            apr->Walking();
            ++calls;
        }
        const float steps = c.stepDuration / kStep;
        // The timer advances in whole steps and may pass the duration one call late through
        // rounding, hence the range instead of an exact count.
        EXPECT_GE(calls, int(std::floor(steps)));
        EXPECT_LE(calls, int(std::ceil(steps)) + 1);
        EXPECT_TRUE(apr->StepLeft);
        EXPECT_EQ(apr->Step_R_timer, 0);

        // The left step from rest: its own leg bends, and it pulls the right thigh back.
        for (BodyParts p : {BodyParts::UpperRightLeg, BodyParts::LowerRightLeg, BodyParts::UpperLeftLeg, BodyParts::LowerLeftLeg})
            apr->joint(p)->setTargetRotation(Quat(1, 0, 0, 0));
        apr->Step_L_timer = 0;
        apr->Walking();
        EXPECT_NEAR(target(BodyParts::UpperLeftLeg).x, 0.09f * h, 1e-5f);
        EXPECT_NEAR(target(BodyParts::LowerLeftLeg).x, -0.18f * h, 1e-5f);
        EXPECT_NEAR(target(BodyParts::UpperRightLeg).x, -0.06f * h, 1e-5f);
    }
}

TEST_F(GaitTest, NotSteppingTheLegsEaseBackToRest) {
    APRController* apr = spawn(Vec3(0));
    frames(2);
    // The first argument is w, so this is the rest target with a large bend about x, left without
    // unit length just as the walk cycle leaves its own.
    const Quat bent = Quat(1, 1.2f, 0, 0);
    for (BodyParts p : {BodyParts::UpperRightLeg, BodyParts::LowerRightLeg, BodyParts::UpperLeftLeg, BodyParts::LowerLeftLeg})
        apr->joint(p)->setTargetRotation(bent);
    // Larger than any angle, so the first call passes whatever it measures.
    float previous[4] = {1000, 1000, 1000, 1000};
    for (int k = 0; k < 60; ++k) {
        apr->Walking(); // not walking, no leg stepping
        int i = 0;
        for (BodyParts p : {BodyParts::UpperRightLeg, BodyParts::LowerRightLeg, BodyParts::UpperLeftLeg, BodyParts::LowerLeftLeg}) {
            const float off = math::angle(apr->joint(p)->targetRotation, Quat(1, 0, 0, 0));
            // Each call has to bring the joint closer, until it is within 0.05 of rest, where
            // rounding may stop the angle from shrinking further.
            ASSERT_TRUE(off < previous[i] || off < 0.05f) << "leg joint " << int(p) << " closes in, call " << k;
            previous[i++] = off;
        }
    }
    for (float off : previous) EXPECT_LT(off, 1.0f) << "back at rest";
    // The lower legs come back faster than the upper ones.
    APRController* other = spawn(Vec3(3, 0, 0));
    frames(2);
    for (BodyParts p : {BodyParts::UpperRightLeg, BodyParts::LowerRightLeg}) other->joint(p)->setTargetRotation(bent);
    // Five calls are few enough to catch both joints on their way back; once both were at rest
    // there would be no difference to compare.
    for (int k = 0; k < 5; ++k) other->Walking();
    EXPECT_LT(math::angle(other->joint(BodyParts::LowerRightLeg)->targetRotation, Quat(1, 0, 0, 0)),
              math::angle(other->joint(BodyParts::UpperRightLeg)->targetRotation, Quat(1, 0, 0, 0)));
}

TEST_F(GaitTest, WalksTowardThePointWithAlternatingSteps) {
    APRController* apr = spawn(Vec3(0));
    seconds(1.5f);
    // 13 units away along the ground (5 and 12 on the two axes).
    target()->setPosition(Vec3(5, 1, -12));
    const float start = flatDistance(root(apr)->position(), target()->position());
    apr->InitLockOn(target());
    apr->InitMove(target());

    int switches = 0;
    bool wasRight = false;
    // Which foot is higher, with a margin: steps that alternate swap it again and again.
    int higher = 0, swaps = 0, rightLifts = 0, leftLifts = 0;
    bool rightUp = false, leftUp = false;
    float speedSum = 0;
    int speedSamples = 0;
    for (int f = 0; f < 360; ++f) {
        const Vec3 before = root(apr)->position();
        frames(1);
        ASSERT_FALSE(apr->isRagdoll) << "frame " << f;
        ASSERT_GT(uprightness(apr), 0.95f) << "frame " << f;
        ASSERT_GT(rootHeight(apr), 0.6f) << "frame " << f;
        // Moments when neither leg steps are passed over, so a pause between two steps does not
        // count as a switch.
        if (apr->StepRight != wasRight && (apr->StepRight || apr->StepLeft)) {
            ++switches;
            wasRight = apr->StepRight;
        }
        const float right = part(apr, 11)->position().y, left = part(apr, 14)->position().y;
        // Feet within 0.05 of each other give 0, which leaves the last higher foot standing, so
        // jitter near equal height adds no swaps.
        const int now = right > left + 0.05f ? 1 : (left > right + 0.05f ? -1 : 0);
        if (now != 0 && now != higher) {
            // The first foot to rise only sets the starting side; swaps are counted from the
            // second change on.
            if (higher != 0) ++swaps;
            higher = now;
        }
        // A foot lifted clear of the ground, counted once per lift.
        if (!rightUp && right > 0.2f) ++rightLifts;
        if (!leftUp && left > 0.2f) ++leftLifts;
        // A lift counts above 0.2 and the foot must drop to 0.1 or lower before the next one can.
        // Heights of 0.25, 0.15 and 0.22 are therefore one lift. This update has to follow the two
        // counts, which need the state of the previous frame.
        rightUp = right > 0.1f && (rightUp || right > 0.2f);
        leftUp = left > 0.1f && (leftUp || left > 0.2f);
        // Leaves out the first second, when it is still getting up to speed, and the last two,
        // when it may be close to the target.
        if (f >= 60 && f < 240) {
            speedSum += flatDistance(root(apr)->position(), before) / kFrame;
            ++speedSamples;
        }
    }
    const float end = flatDistance(root(apr)->position(), target()->position());
    EXPECT_LT(end, 1.5f) << "it got there (from " << start << ")";
    EXPECT_GT(switches, 20) << "the legs take turns about every 0.2 s";
    EXPECT_GT(swaps, 12) << "first one foot is up, then the other";
    EXPECT_GT(rightLifts, 6);
    EXPECT_GT(leftLifts, 6);
    EXPECT_NEAR(speedSum / float(speedSamples), apr->moveSpeed, 0.4f) << "at about its walking speed";
    // Allows about 45 degrees either way, because close to the target a small sidestep swings the
    // direction a lot.
    EXPECT_GT(glm::dot(facing(apr), flatDirection(root(apr)->position(), target()->position())), 0.7f);
    EXPECT_LT(glm::distance(apr->roothandRB->getComponent<RigidBody>()->position(), root(apr)->position()), 0.05f)
        << "the clutch anchor is carried along with the root";
}

TEST_F(GaitTest, LockOnTurnsItToFaceThePlayer) {
    const Vec3 players[] = {Vec3(0, 1, -10), Vec3(10, 1, 0), Vec3(-8, 2, 3), Vec3(4, 0, 9)};
    for (const Vec3& player : players) {
        SCOPED_TRACE(::testing::Message() << "player at " << player.x << ", " << player.z);
        TearDown();
        SetUp();
        APRController* apr = spawn(Vec3(0));
        seconds(1.5f);
        target()->setPosition(player);
        apr->moveSpeed = 0; // turn on the spot
        apr->InitLockOn(target());
        apr->InitMove(target());
        seconds(4);
        // Within about 14 degrees of the player.
        EXPECT_GT(glm::dot(facing(apr), flatDirection(root(apr)->position(), player)), 0.97f);
        EXPECT_GT(uprightness(apr), 0.98f);
        EXPECT_FALSE(apr->isRagdoll);
    }
}

TEST_F(GaitTest, AStunPausesEverythingForFourSecondsAndASecondOneChangesNothing) {
    for (bool pursuing : {true, false}) {
        SCOPED_TRACE(pursuing ? "pursuing" : "before pursuit");
        TearDown();
        SetUp();
        APRController* apr = spawn(Vec3(0));
        auto* follow = apr->gameObject()->addComponent<FollowPlayer>();
        // A disabled component keeps its flags, so the stun can still clear and restore them while
        // no pursuit starts by itself.
        follow->setEnabled(false); // only its distance checks take part here
        seconds(1.5f);
        apr->InitLockOn(target());
        // Before pursuit MoveOn is false, and the end of the stun has to leave it so: recovering
        // must not set an idle character walking.
        if (pursuing) apr->InitMove(target());
        seconds(1);

        apr->MoveStress();
        EXPECT_TRUE(apr->inStress);
        EXPECT_FALSE(apr->MoveOn);
        EXPECT_FALSE(apr->lockOnBool);
        EXPECT_TRUE(apr->StunEffect->activeSelf());
        EXPECT_FALSE(follow->DIS_CHECKER);
        EXPECT_FALSE(follow->Init_CHECKER);
        seconds(2);
        if (pursuing) {
            EXPECT_LT(glm::length(Vec2(root(apr)->velocity().x, root(apr)->velocity().z)), 0.8f) << "it skids to a halt";
        }
        // Had this blast restarted the count, the stun would last until 6 s. The checks at 3.9 and
        // 4.1 s show that it ends by the first one.
        apr->MoveStress(); // two seconds in: a second blast
        EXPECT_FALSE(apr->MoveOn);
        seconds(1.9f);
        EXPECT_TRUE(apr->inStress) << "3.9 s after the first blast";
        seconds(0.2f);
        EXPECT_FALSE(apr->inStress) << "over 4 s after the first blast, not the second";
        EXPECT_EQ(apr->MoveOn, pursuing) << "acting as before the stun";
        EXPECT_TRUE(apr->lockOnBool) << "and locked on in any case";
        EXPECT_FALSE(apr->StunEffect->activeSelf());
        EXPECT_TRUE(follow->DIS_CHECKER) << "the pursuit's checks run again";
        EXPECT_TRUE(follow->Init_CHECKER);
        // Runs on to 8.1 s, well past the 6 s at which a stun counted from the second blast would
        // end.
        seconds(4);
        EXPECT_FALSE(apr->inStress) << "the second blast started no stun of its own";
    }
}

TEST_F(GaitTest, WhileStunnedNothingIsChecked) {
    APRController* apr = spawn(Vec3(0));
    seconds(1.5f);
    apr->moveSpeed = 0;
    apr->InitMove(target());
    seconds(0.5f);
    apr->MoveStress();
    launch(apr, Vec3(0, 10, 5));
    bool missed = false;
    // These 120 frames are 2 s, so the whole flight falls within the 4 s stun.
    for (int f = 0; f < 120; ++f) {
        frames(1);
        missed = missed || !probeHits(apr);
    }
    // Staying off the ragdoll state means something only if the ground probe really lost the
    // floor, so the test stops here if it did not.
    ASSERT_TRUE(missed);
    EXPECT_FALSE(apr->isRagdoll) << "the drives stay as they were";
    EXPECT_EQ(spring(apr, BodyParts::Root), 5000);
}

TEST_F(GaitTest, InitMoveStopsTheIdleSwayOfEveryCharacter) {
    APRController* a = spawn(Vec3(-2, 0, 0));
    APRController* b = spawn(Vec3(2, 0, 0));
    seconds(0.9f);
    EXPECT_FALSE(tween::isTweening(tween_id::EnemyHeadSway)) << "the sway waits a second";
    seconds(0.3f);
    EXPECT_TRUE(tween::isTweening(tween_id::EnemyHeadSway));
    // b's head follows its sway: it moves while the body stands.
    const Vec3 swaying = b->Head->transform()->position();
    seconds(0.5f);
    EXPECT_GT(glm::distance(b->Head->transform()->position(), swaying), 0.01f);

    a->InitMove(target());
    // The sway is known by one id for all characters, so cancelling it for a reaches b too,
    // although b has not started to move.
    EXPECT_FALSE(tween::isTweening(tween_id::EnemyHeadSway)) << "a's start stopped b's sway as well";
    EXPECT_TRUE(a->MoveOn);
    EXPECT_FALSE(b->MoveOn);
    EXPECT_EQ(a->PLAYER.get(), target());
}

TEST_F(GaitTest, WalkingBeforeTheSwayBeganKeepsTheHeadOnTheBody) {
    // Pursuit that starts within the first second leaves the sway to start behind it.
    APRController* apr = spawn(Vec3(0));
    // Half a second is too early for the sway, which waits one second. It therefore begins when
    // the walk is already under way, the reverse of the usual order.
    seconds(0.5f);
    apr->InitLockOn(target());
    apr->InitMove(target());
    seconds(1);
    ASSERT_TRUE(tween::isTweening(tween_id::EnemyHeadSway)) << "the sway started after the walk";
    const Vec3 start = root(apr)->position();
    float widest = 0;
    for (int f = 0; f < 180; ++f) {
        frames(1);
        // Keeps the worst frame, so a head that is pulled away for a moment and snaps back is
        // still noticed.
        widest = std::max(widest, widestJointGap(apr));
    }
    EXPECT_LT(widest, 0.1f) << "the head is not held back";
    // 180 frames are 3 s, so this asks for at least 80 percent of the distance covered at full
    // speed.
    EXPECT_GT(flatDistance(root(apr)->position(), start), 0.8f * 3 * apr->moveSpeed) << "and it walks at speed";
    EXPECT_GT(rootHeight(apr), 0.7f);
}

TEST_F(GaitTest, TheSharedSpeedFactorHoldsEveryoneStill) {
    APRController* a = spawn(Vec3(-1.5f, 0, 0));
    APRController* b = spawn(Vec3(1.5f, 0, 0));
    seconds(1.5f);
    for (APRController* apr : {a, b}) {
        apr->InitLockOn(target());
        apr->InitMove(target());
    }
    seconds(1);
    // The factor is static, so one assignment acts on both characters.
    APRController::moveMultiplier = 0;
    // Time to lose the speed they had; the positions to compare against are taken after that.
    seconds(1);
    const Vec3 heldA = root(a)->position(), heldB = root(b)->position();
    seconds(2);
    EXPECT_LT(flatDistance(root(a)->position(), heldA), 0.3f);
    EXPECT_LT(flatDistance(root(b)->position(), heldB), 0.3f);
    EXPECT_FALSE(a->isRagdoll);
    APRController::moveMultiplier = 1;
    seconds(1);
    // Measured from the held position, so the drift of up to 0.3 allowed above cannot pass for
    // walking.
    EXPECT_GT(flatDistance(root(a)->position(), heldA), 1.5f) << "walking again";
}

} // namespace
} // namespace rr::test
