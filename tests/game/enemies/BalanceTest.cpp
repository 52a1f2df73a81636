// The active ragdoll's body set-up and balance: the template's layout, standing on the template
// drives, the ground check's switching between held and limp, the barrel impact, the one jump,
// landing and the pose reset.

#include "game/support/RagdollFixture.h"

#include "enemies/FeetContact.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"
#include "services/GameConstants.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace rr::test {
namespace {

// The twelve joints whose springs change between held and limp. Body is left out because its joint
// keeps the template drive in both states.
constexpr BodyParts kSwitched[] = {BodyParts::Root,          BodyParts::Head,         BodyParts::UpperRightArm,
                                   BodyParts::LowerRightArm, BodyParts::UpperLeftArm, BodyParts::LowerLeftArm,
                                   BodyParts::UpperRightLeg, BodyParts::LowerRightLeg, BodyParts::UpperLeftLeg,
                                   BodyParts::LowerLeftLeg,  BodyParts::RightFoot,    BodyParts::LeftFoot};

class BalanceTest : public RagdollFixture {
protected:
    // Root spring, and the one spring every other switched joint has (-1 when they differ).
    static std::pair<float, float> switchedSprings(APRController* apr) {
        // The head's spring is the reference for the other limbs, and one mismatch turns the
        // result into -1 for good. A single pair comparison therefore checks all twelve joints:
        // held gives (5000, 500), but with one arm still at 25 it gives (5000, -1).
        float limbs = spring(apr, BodyParts::Head);
        for (BodyParts p : kSwitched)
            if (p != BodyParts::Root && spring(apr, p) != limbs) limbs = -1;
        return {spring(apr, BodyParts::Root), limbs};
    }
    // Starts acting in place: the walk is on, at no speed.
    void actInPlace(APRController* apr) {
        // The speed is zeroed before the walk starts, so the ground check that comes with pursuit
        // can be tested without the character leaving its spot.
        apr->moveSpeed = 0;
        apr->InitMove(target());
    }
};

TEST_F(BalanceTest, TheTemplateHasTheLayoutTheControllerReliesOn) {
    APRController* apr = spawn(Vec3(0));
    ASSERT_TRUE(apr);
    GameObject* character = apr->gameObject();
    EXPECT_EQ(character->tag, "Enemy");
    struct Expected {
        const char* name;
        const char* tag;
    };
    // Row order is the rule under test: row i has to match child i of the character and rb[i].
    // Arms share their tag with the hand on their side, and legs with the foot.
    const Expected parts[kPartTableSize] = {
        {"APR_Root", "Root"},           {"APR_Body", "Body"},           {"APR_Head", "Head"},
        {"APR_UpperRightArm", "HandR"}, {"APR_LowerRightArm", "HandR"}, {"APR_RightHand", "HandR"},
        {"APR_UpperLeftArm", "HandL"},  {"APR_LowerLeftArm", "HandL"},  {"APR_LeftHand", "HandL"},
        {"APR_UpperRightLeg", "FootR"}, {"APR_LowerRightLeg", "FootR"}, {"APR_RightFoot", "FootR"},
        {"APR_UpperLeftLeg", "FootL"},  {"APR_LowerLeftLeg", "FootL"},  {"APR_LeftFoot", "FootL"},
    };
    // Further children may follow the parts, hence at least and not exactly. Both size checks are
    // fatal because the loop below indexes by them.
    ASSERT_GE(character->transform()->childCount(), kPartTableSize);
    ASSERT_EQ(apr->rb.size(), std::size_t(kPartTableSize));
    for (int i = 0; i < kPartTableSize; ++i) {
        SCOPED_TRACE(parts[i].name);
        GameObject* go = character->transform()->getChild(i)->gameObject();
        EXPECT_EQ(go->name, parts[i].name);
        EXPECT_EQ(go->tag, parts[i].tag);
        EXPECT_EQ(go->layer, 26);
        ASSERT_TRUE(apr->rb[std::size_t(i)]);
        EXPECT_EQ(apr->rb[std::size_t(i)]->gameObject(), go);
        EXPECT_TRUE(go->getComponent<ConfigurableJoint>()) << "the hands have joints too, for the limb chains";
    }
    // The joint list follows BodyParts, which is not the part table's order.
    ASSERT_EQ(apr->configurableJoint.size(), std::size_t(kBodyPartCount));
    // Goes from joint number to body part to table slot to rigid body, then checks that the joint
    // list and APR_Parts both lead to that same object. A wrong entry in either mapping shows up
    // here.
    for (int j = 0; j < kBodyPartCount; ++j) {
        GameObject* owner = apr->rb[slot(partOf(bodyPartAt(j)))]->gameObject();
        EXPECT_EQ(apr->joint(j), owner->getComponent<ConfigurableJoint>()) << "joint " << j;
        EXPECT_EQ(apr->APR_Parts[std::size_t(j)].get(), owner);
    }
    EXPECT_EQ(apr->joint(BodyParts::RightFoot)->gameObject()->name, "APR_RightFoot");
    EXPECT_EQ(apr->rb[12]->gameObject()->name, "APR_UpperLeftLeg");
    EXPECT_FALSE(apr->joint(BodyParts::Root)->connectedBody) << "the root is held against the world";
    // Slots 5 and 8 are the two hand rows of the table above.
    EXPECT_EQ(apr->RightHand.get(), apr->rb[5].get());
    EXPECT_EQ(apr->LeftHand.get(), apr->rb[8].get());
    // These two children of the root are told apart by position alone, so swapping them in the
    // template would break the character.
    EXPECT_EQ(apr->LockHelper.get(), apr->Root->transform()->getChild(0));
    ASSERT_TRUE(apr->roothandRB);
    EXPECT_EQ(apr->roothandRB->transform(), apr->Root->transform()->getChild(1));
    EXPECT_TRUE(apr->roothandRB->getComponent<RigidBody>());

    Enemy* enemy = character->getComponent<Enemy>();
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->rb.size(), apr->rb.size());
    EXPECT_EQ(enemy->root.get(), apr->Root->transform());
    EXPECT_EQ(enemy->Head.get(), apr->Head->transform());

    for (GameObject* foot : {apr->RightFoot.get(), apr->LeftFoot.get()}) {
        auto* contact = foot->getComponent<FeetContact>();
        ASSERT_TRUE(contact) << foot->name;
        EXPECT_EQ(contact->APR_Player.get(), apr);
        EXPECT_TRUE(contact->_groundLayer.contains(8));
    }
    EXPECT_GT(apr->moveSpeed, 0) << "every template sets its walking speed";

    // Template drives; the three drives the controller switches between.
    EXPECT_EQ(switchedSprings(apr), std::make_pair(5000.0f, 500.0f));
    EXPECT_EQ(spring(apr, BodyParts::Body), 500);
    EXPECT_EQ(apr->BalanceOn.positionSpring, 5000);
    EXPECT_EQ(apr->PoseOn.positionSpring, 500);
    EXPECT_EQ(apr->DriveOff.positionSpring, 25);
    // With no damping and a force limit too large to matter, the spring value alone sets how
    // strongly a joint is held. That is why the other tests compare springs only.
    for (const JointDrive* d : {&apr->BalanceOn, &apr->PoseOn, &apr->DriveOff}) {
        EXPECT_EQ(d->positionDamper, 0);
        EXPECT_GT(d->maximumForce, 1e29f);
    }

    frames(1);
    ASSERT_TRUE(apr->StunEffect);
    EXPECT_EQ(apr->StunEffect->transform(), apr->Head->transform()->getChild(0)->getChild(0));
    EXPECT_FALSE(apr->StunEffect->activeSelf()) << "hidden until a stun";
}

TEST_F(BalanceTest, DrivesAreBuiltFromTheStrengthFields) {
    // The strengths differ from the template's 5000 and 500 on purpose, so finding 3000 and 300
    // later can only come from the overridden fields.
    const char* scene = R"({"objects": [
        {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [50, 1, 50]}}]},
        {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"enableARP": true}}]},
        {"template": "EnemyBasic", "name": "Strong", "position": [0, 0, 0],
         "components": [{"type": "APRController", "fields": {"balanceStrength": 3000, "limbStrength": 300}}]}
    ]})";
    ASSERT_TRUE(SceneManager::loadFromString(scene, "strength.json")) << SceneManager::lastError();
    APRController* apr = runtime->find("Strong")->getComponent<APRController>();
    // Going limp and back makes the controller write its own drives over the template's. The limp
    // value is 25 for root and limbs alike, whatever the strengths are.
    apr->ActivateRagdoll();
    EXPECT_EQ(switchedSprings(apr), std::make_pair(25.0f, 25.0f));
    apr->DeactivateRagdoll();
    EXPECT_EQ(switchedSprings(apr), std::make_pair(3000.0f, 300.0f));
    EXPECT_EQ(spring(apr, BodyParts::Body), 500) << "the body joint keeps its template drive";
}

TEST_F(BalanceTest, StandsStillTenSecondsBeforePursuit) {
    APRController* apr = spawn(Vec3(2, 0, 3));
    // One second lets the body settle, so the height and position taken next are those of a
    // standing character and not of the spawn.
    seconds(1);
    const float standing = rootHeight(apr);
    const Vec3 start = root(apr)->position();
    EXPECT_GT(standing, 0.88f);
    // Both start beyond the other end of the expected range, so the first sample replaces both.
    float headLow = 10, headHigh = -10;
    // Called for its side effect: it takes the present positions as the starting point, so the
    // first call in the loop measures one frame and not the whole time since the spawn.
    largestFrameMove(apr);
    // 600 frames at 60 per second are the ten seconds of the test's name.
    for (int f = 0; f < 600; ++f) {
        frames(1);
        ASSERT_NEAR(rootHeight(apr), standing, 0.03f) << "frame " << f;
        ASSERT_GT(uprightness(apr), 0.995f) << "frame " << f;
        ASSERT_LT(largestFrameMove(apr), 0.01f) << "no part jumps, frame " << f;
        const float x = apr->Head->transform()->position().x;
        headLow = std::min(headLow, x);
        headHigh = std::max(headHigh, x);
    }
    EXPECT_GT(headHigh - headLow, 0.02f) << "the head sways";
    EXPECT_LT(flatDistance(root(apr)->position(), start), 0.1f) << "it does not wander off";
    EXPECT_LT(widestJointGap(apr), 0.02f);
    EXPECT_FALSE(apr->isRagdoll);
    EXPECT_EQ(switchedSprings(apr), std::make_pair(5000.0f, 500.0f));
}

TEST_F(BalanceTest, NothingIsCheckedBeforePlayOrPursuit) {
    struct Case {
        const char* what;
        bool enableARP, moveOn;
    };
    const Case cases[] = {{"before play", false, true}, {"before pursuit", true, false}};
    // Each case withholds one of the two conditions and grants the other, which shows that both
    // are needed before the ground check acts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is torn down and set up by hand so that each case starts in a fresh world.
        // The same pattern is used in the looping tests below.
        TearDown();
        SetUp();
        APRController* apr = spawn(Vec3(0));
        seconds(1.5f);
        gm()->enableARP = c.enableARP;
        apr->MoveOn = c.moveOn;
        // The target is set in both cases, so a missing one cannot be the reason that nothing
        // happens.
        apr->PLAYER = target();
        launch(apr, Vec3(0, 10, 5));
        // Without at least one miss the checks below would prove nothing, as a character whose
        // probe still finds ground is not expected to go limp anyway.
        bool missed = false;
        for (int f = 0; f < 120; ++f) {
            frames(1);
            missed = missed || !probeHits(apr);
        }
        EXPECT_TRUE(missed) << "thrown high enough for the probe to miss";
        EXPECT_FALSE(apr->isRagdoll);
        EXPECT_TRUE(apr->balanced);
        EXPECT_EQ(switchedSprings(apr), std::make_pair(5000.0f, 500.0f)) << "the template drives stay";
        EXPECT_FALSE(apr->WalkForward) << "and it does not walk";
    }
}

TEST_F(BalanceTest, AProjectilePushStaggersItWithoutKnockingItOver) {
    for (bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "walking" : "standing");
        TearDown();
        SetUp();
        APRController* apr = spawn(Vec3(0));
        seconds(1.5f);
        if (walking) {
            // The walking case needs both calls and a second to get up to speed before the push,
            // so that the push meets a steady walk.
            apr->InitLockOn(target());
            apr->InitMove(target());
            seconds(1);
        }
        const Vec3 before = root(apr)->position();
        // A rope shot flying down the track (+Z) hits it: the same impulse on every part.
        pushAll(apr, Vec3(0, 0, 5));
        // Start values that the first frame replaces: uprightness can only fall from 1, speed only
        // rise from 0, and the distance back starts far below anything measured.
        float leastUpright = 1, fastest = 0, furthestBack = -10;
        for (int f = 0; f < 30; ++f) {
            frames(1);
            leastUpright = std::min(leastUpright, uprightness(apr));
            fastest = std::max(fastest, fastestPart(apr));
            // The walk goes towards -Z, so the distance it should have covered is taken out and
            // only the effect of the push is left. At a speed of 2, after 30 frames, the walk
            // alone gives -1; a root found at -0.7 was therefore pushed back by 0.3.
            const float back = root(apr)->position().z - before.z - (walking ? -apr->moveSpeed * float(f + 1) * kFrame : 0.0f);
            furthestBack = std::max(furthestBack, back);
        }
        // Walking, the root is driven on at once, so only the body's lag shows.
        EXPECT_GT(furthestBack, walking ? 0.05f : 0.2f) << "it is knocked back";
        EXPECT_FALSE(apr->isRagdoll) << "but keeps its feet";
        EXPECT_GT(leastUpright, 0.9f);
        EXPECT_LT(fastest, 20);
        // Two seconds are allowed for recovery before the pose and the joints are measured again.
        seconds(2);
        EXPECT_GT(uprightness(apr), 0.99f);
        EXPECT_LT(widestJointGap(apr), 0.1f);
        if (!walking) {
            // Sets the starting positions again, as the last comparison should cover a single
            // frame.
            largestFrameMove(apr);
            frames(1);
            EXPECT_LT(largestFrameMove(apr), 0.01f) << "and stands still again";
        }
    }
}

TEST_F(BalanceTest, ThrownOffTheGroundItGoesLimpAndGetsUpWhenSlowOverGround) {
    for (bool autoGetUp : {true, false}) {
        SCOPED_TRACE(autoGetUp ? "gets up by itself" : "stays down");
        TearDown();
        SetUp();
        APRController* apr = spawn(Vec3(0));
        // The only difference between the two runs; both are thrown in the same way and have the
        // same six seconds to get up.
        apr->autoGetUpWhenPossible = autoGetUp;
        seconds(1.5f);
        actInPlace(apr);
        frames(10);
        ASSERT_FALSE(apr->isRagdoll);
        // A blast throws it back and up: the probe loses the ground on the way up.
        launch(apr, Vec3(0, 10, 5));

        // -1 means not yet seen. The loop moves through three phases: held until the probe first
        // misses, limp from that very frame, then held again once the ragdoll flag clears.
        int limpFrame = -1, upFrame = -1;
        float speedWhenUp = -1;
        for (int f = 0; f < 360; ++f) {
            frames(1);
            if (limpFrame < 0) {
                // The probe and the ragdoll flag are compared in the same frame, so going limp too
                // early fails as well as going limp too late.
                if (!probeHits(apr)) {
                    limpFrame = f;
                    ASSERT_TRUE(apr->isRagdoll) << "limp in the frame the probe misses";
                    EXPECT_EQ(switchedSprings(apr), std::make_pair(25.0f, 25.0f));
                    EXPECT_EQ(spring(apr, BodyParts::Body), 500);
                } else {
                    ASSERT_FALSE(apr->isRagdoll) << "held while the probe finds ground, frame " << f;
                }
            } else if (upFrame < 0 && !apr->isRagdoll) {
                upFrame = f;
                // The speed is read in the frame in which it gets up, since a later reading would
                // say nothing about the condition that allowed it.
                speedWhenUp = glm::length(root(apr)->velocity());
                EXPECT_TRUE(probeHits(apr));
                EXPECT_EQ(switchedSprings(apr), std::make_pair(5000.0f, 500.0f));
            }
            // Frames 0 to 10 are left out of the speed limit, as they follow the launch directly.
            // The joint gap below is checked from the first frame on.
            if (f > 10) {
                ASSERT_LT(fastestPart(apr), 30) << "frame " << f;
            }
            ASSERT_LT(widestJointGap(apr), 0.2f) << "frame " << f;
        }
        ASSERT_GE(limpFrame, 0) << "the probe missed in the air";
        if (autoGetUp) {
            // This also covers the case of never getting up, because -1 is less than any limp
            // frame.
            ASSERT_GT(upFrame, limpFrame) << "it gets up again";
            EXPECT_LT(speedWhenUp, 1.0f);
            EXPECT_GT(uprightness(apr), 0.99f) << "and is standing at the end";
            EXPECT_GT(rootHeight(apr), 0.8f);
            EXPECT_TRUE(apr->balanced);
        } else {
            EXPECT_EQ(upFrame, -1);
            EXPECT_TRUE(apr->isRagdoll);
            EXPECT_FALSE(apr->balanced);
            EXPECT_LT(rootHeight(apr), 0.5f) << "lying on the ground";
        }
        // The allowance of 0.05 leaves room for slight overlap at the contacts; a part that fell
        // through would be far lower.
        for (auto& b : apr->rb) EXPECT_GT(b->position().y, -0.05f) << b->gameObject()->name << " stays above the ground";
    }
}

TEST_F(BalanceTest, GoingLimpDuringTheIdleSwayDropsTheHeadWithTheBody) {
    APRController* apr = spawn(Vec3(0));
    seconds(1.5f);
    // The sway has to be running when the ragdoll goes limp, otherwise the test would pass without
    // touching the case it is about.
    ASSERT_TRUE(tween::isTweening(tween_id::EnemyHeadSway));
    apr->ActivateRagdoll(); // as the death sequence does, before any pursuit
    float fastest = 0, widest = 0;
    for (int f = 0; f < 240; ++f) {
        frames(1);
        fastest = std::max(fastest, fastestPart(apr));
        widest = std::max(widest, widestJointGap(apr));
    }
    EXPECT_LT(part(apr, 2)->position().y, 0.6f) << "the head came down with the body";
    EXPECT_LT(widest, 0.1f);
    EXPECT_LT(fastest, 8);
    // Lying there, the head no longer sways against the torso.
    auto offset = [&] { return apr->Head->transform()->position() - apr->Body->transform()->position(); };
    const Vec3 lying = offset();
    float drift = 0;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        drift = std::max(drift, glm::distance(offset(), lying));
    }
    EXPECT_LT(drift, 0.005f);
}

TEST_F(BalanceTest, EveryShippedCharacterSetsUpWithoutAWarning) {
    for (const char* name : {"EnemyBasic", "EnemyGrunt", "EnemyBlue", "EnemyArmed", "EnemyBalloon", "EnemyBoss"}) {
        // A new capture for each character, opened before the spawn, ties a warning to the name
        // that caused it. The two frames give set-up work done after the spawn a chance to log
        // too.
        LogCapture logs;
        ASSERT_TRUE(spawn(Vec3(0), name)) << name;
        frames(2);
        for (const LogLine& line : logs.lines()) EXPECT_NE(line.level, LogLevel::Warning) << name << ": " << line.text;
    }
}

TEST_F(BalanceTest, ABrokenTemplateIsNamedWithWhatItLacks) {
    // Root, body and head only; the body has lost its joint.
    std::string err;
    // The children fill slots 0 to 2 of the part table, so slots 3 to 14 are empty. The body lacks
    // its joint while the head still connects to it, and the head has no children for the stun
    // effect or the sway.
    ASSERT_TRUE(Resources::templateFromString("HalfCharacter", R"({
        "id": "self", "name": "Half", "tag": "Enemy", "components": [
          {"type": "Enemy"},
          {"type": "APRController", "fields": {"Root": "#root", "Body": "#body", "Head": "#head"}}],
        "children": [
          {"id": "root", "name": "APR_Root", "tag": "Root", "components": [
              {"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "ConfigurableJoint"}],
           "children": [{"name": "LockHelper"}, {"name": "HandAnchor", "components": [{"type": "RigidBody", "fields": {"isKinematic": true}}]}]},
          {"id": "body", "name": "APR_Body", "tag": "Body", "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]},
          {"id": "head", "name": "APR_Head", "tag": "Head", "components": [
              {"type": "RigidBody"}, {"type": "SphereCollider"}, {"type": "ConfigurableJoint", "fields": {"connectedBody": "#body"}}]}]})",
                                            err))
        << err;
    LogCapture logs;
    APRController* apr = spawn(Vec3(0), "HalfCharacter");
    ASSERT_TRUE(apr);
    frames(2);
    // A sample of the warnings, not the full list. Children 3 and 14 are the first and last empty
    // slots, so finding both shows that the check runs on to the end of the table instead of
    // stopping at the first gap.
    const char* expected[] = {
        "character template \"HalfCharacter\": part APR_Body has no configurable joint",
        "character template \"HalfCharacter\": no part object for UpperRightArm",
        "character template \"HalfCharacter\": no part object for LeftFoot",
        "character template \"HalfCharacter\": child 3 is not a part with a rigid body; the part table wants "
        "APR_UpperRightArm there",
        "character template \"HalfCharacter\": child 14 is not a part with a rigid body; the part table wants "
        "APR_LeftFoot there",
        "no RightHand body",
        "character template \"HalfCharacter\": part APR_Head has no stun effect",
        "character template \"HalfCharacter\": part APR_Head has no second child to mark the end of its idle sway",
        "(object \"Half\")",
    };
    for (const char* text : expected) EXPECT_TRUE(logs.contains(text, LogLevel::Warning)) << text;
    // Parts that are present must not be named, or the warnings would mislead whoever has to mend
    // the template.
    EXPECT_FALSE(logs.contains("APR_Root has no")) << "the root has its joint and both children";
    EXPECT_FALSE(logs.contains("no part object for Head")) << "the head is there";
    // Set up as far as it goes: what is there works.
    EXPECT_TRUE(apr->joint(BodyParts::Head));
    EXPECT_FALSE(apr->joint(BodyParts::Body));
    EXPECT_EQ(apr->gameObject()->getComponent<Enemy>()->Head.get(), apr->Head->transform());
}

TEST_F(BalanceTest, ShownByItsStageWhileSwayingItScalesInWhole) {
    APRController* apr = spawn(Vec3(0));
    seconds(1.5f);
    // Makes sure the reveal really interrupts a running sway, which is the case this test is for.
    ASSERT_TRUE(tween::isTweening(tween_id::EnemyHeadSway));
    Enemy* enemy = apr->gameObject()->getComponent<Enemy>();
    // The distance from head to torso at full size. During the scale-in it should shrink in
    // proportion: with a neck of 0.5, a scale of 0.1 allows about 0.05, give or take the
    // tolerance.
    const float neck = glm::distance(apr->Head->transform()->position(), apr->Body->transform()->position());
    enemy->SetActiveMeshes(true); // the stage reveals it: scaled from 0.1 while kinematic
    for (int f = 0; f < 24; ++f) {
        frames(1);
        const float scale = apr->transform()->localScale().x;
        const float now = glm::distance(apr->Head->transform()->position(), apr->Body->transform()->position());
        ASSERT_NEAR(now, neck * scale, 0.03f) << "the head keeps to the scaled body, frame " << f;
    }
    // Enough time for the scale-in to finish and for physics to take the parts over, so the last
    // checks see a standing character at full size.
    seconds(1);
    EXPECT_NEAR(apr->transform()->localScale().x, 1, 1e-4f);
    EXPECT_LT(widestJointGap(apr), 0.02f);
    EXPECT_GT(uprightness(apr), 0.99f);
}

TEST_F(BalanceTest, ShownByItsStageEveryPartIsKinematicUntilTheScaleInEnds) {
    APRController* apr = spawn(Vec3(0));
    frames(2);
    Enemy* enemy = apr->gameObject()->getComponent<Enemy>();
    // Confirms that slot 0 is the root, so the loops over rb include the part that carries the
    // rest.
    ASSERT_TRUE(part(apr, 0)->gameObject()->compareTag("Root"));
    enemy->SetActiveMeshes(true);
    // 25 frames are a little over 0.4 s, all of them within the scale-in. The 0.2 s after the loop
    // carry it past the end, when each part has to be handed back to physics.
    for (int f = 0; f < 25; ++f) {
        frames(1);
        for (std::size_t k = 0; k < apr->rb.size(); ++k)
            ASSERT_TRUE(apr->rb[k]->isKinematic) << "part " << k << ", frame " << f << " of the scale-in";
    }
    seconds(0.2f);
    for (std::size_t k = 0; k < apr->rb.size(); ++k) EXPECT_FALSE(apr->rb[k]->isKinematic) << "part " << k;
}

TEST_F(BalanceTest, BarrelImpactBreaksTheFirstEightToTenJointsOnce) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // Spawned 3 units apart along X, from 3 to 72, so that no character stands in the place of
        // an earlier one.
        APRController* apr = spawn(Vec3(float(seed) * 3, 0, 0));
        frames(2);
        // Seeded after the spawn and its frames, so random draws made there cannot shift the
        // number that BarrelImpact gets.
        Random::seed(seed);
        apr->BarrelImpact();
        EXPECT_TRUE(apr->dead);
        EXPECT_TRUE(apr->isRagdoll);
        frames(1);
        // Counts the missing joints from the front of the list. The loop after it requires every
        // later joint to exist, and together they prove that the broken ones form an unbroken
        // prefix.
        int broken = 0;
        while (broken < kBodyPartCount && !apr->joint(broken)) ++broken;
        for (int j = broken; j < kBodyPartCount; ++j) {
            ASSERT_TRUE(apr->joint(j)) << "only a prefix of the list breaks; joint " << j << " is gone";
            EXPECT_EQ(apr->joint(j)->angularXDrive.positionSpring, 25) << "what is left hangs limp";
        }
        EXPECT_GE(broken, 8);
        EXPECT_LE(broken, 10);
        seen.insert(broken);
        EXPECT_FALSE(apr->Body->getComponent<ConfigurableJoint>()) << "the components are gone";

        // The survivors are counted over the whole list this time, so a joint lost anywhere would
        // show: with 9 broken before, exactly kBodyPartCount - 9 must be left.
        apr->BarrelImpact();
        frames(1);
        int after = 0;
        for (int j = 0; j < kBodyPartCount; ++j) after += apr->joint(j) ? 1 : 0;
        EXPECT_EQ(after, kBodyPartCount - broken) << "a second impact breaks nothing more";
        destroy(apr->gameObject());
    }
    // The range checks above would also pass if the count were 8 for every seed; the set shows
    // that the number does vary.
    EXPECT_EQ(seen, (std::set<int>{8, 9, 10})) << "all three counts occur";
}

TEST_F(BalanceTest, TheFirstGetUpOrJumpDecidesAndNoLaterOne) {
    // Limp: the first call stands it up and never jumps.
    {
        APRController* apr = spawn(Vec3(0));
        seconds(1.5f);
        apr->ActivateRagdoll();
        apr->PlayerGetUpJumping();
        EXPECT_FALSE(apr->isRagdoll);
        EXPECT_TRUE(apr->balanced);
        EXPECT_EQ(switchedSprings(apr), std::make_pair(5000.0f, 500.0f));
        EXPECT_FALSE(apr->jumping);
        // This flag records that the one entry is used up. It is set whichever way the call went:
        // getting up, jumping or doing nothing.
        EXPECT_TRUE(apr->jumpAxisUsed);
        apr->PlayerGetUpJumping(); // now balanced and on the ground, but the entry is used
        EXPECT_FALSE(apr->jumping);
        frames(5);
        // A jump would have given the root an upward speed of about 18, so staying below 1 rules
        // one out even if the flags were wrong.
        EXPECT_LT(root(apr)->velocity().y, 1);
        destroy(apr->gameObject());
        frames(1);
    }
    // In the air: no jump either.
    {
        APRController* apr = spawn(Vec3(5, 0, 0));
        frames(2);
        // Set by hand, which puts the character in the air as far as the controller knows while it
        // in fact stands on the ground.
        apr->inAir = true;
        apr->PlayerGetUpJumping();
        EXPECT_FALSE(apr->jumping);
        EXPECT_TRUE(apr->jumpAxisUsed);
        destroy(apr->gameObject());
        frames(1);
    }
    // Standing, called once (the boss): the root is thrown up at the jump speed, and as the
    // jump phase never ends the character can no longer get up by itself.
    APRController* apr = spawn(Vec3(-5, 0, 0));
    seconds(1.5f);
    actInPlace(apr);
    frames(5);
    // Taken before the jump as the height the leap is compared with.
    const float standing = rootHeight(apr);
    apr->PlayerGetUpJumping();
    EXPECT_TRUE(apr->jumping);
    EXPECT_TRUE(apr->isJumping);
    EXPECT_NEAR(root(apr)->velocity().y, 18, 0.5f);
    EXPECT_NEAR(apr->timer, 0.02f, 1e-6f) << "one physics step per call";
    float highest = 0;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        highest = std::max(highest, rootHeight(apr));
    }
    EXPECT_GT(highest, standing + 0.1f) << "the root leaps, dragging the rest of the body";
    EXPECT_TRUE(apr->jumping) << "the timer only runs when called";
    EXPECT_TRUE(apr->isJumping);
    // The throw makes it limp, and six seconds are as long as the get-up test above allows. By the
    // end it is slow and over ground, the conditions under which it would otherwise stand up, so
    // the unfinished jump phase is what keeps it down.
    launch(apr, Vec3(0, 10, 5));
    seconds(6);
    EXPECT_TRUE(apr->isRagdoll) << "thrown, it went limp and stays so";
    EXPECT_FALSE(apr->balanced);
    EXPECT_LT(glm::length(root(apr)->velocity()), 1) << "although it lies still";
    EXPECT_TRUE(probeHits(apr)) << "over ground";
    EXPECT_FALSE(apr->inAir) << "no landing is reported";
}

TEST_F(BalanceTest, AJumpCalledEveryStepEndsInTheAirAndTheFeetLandIt) {
    APRController* apr = spawn(Vec3(0));
    seconds(1.5f);
    actInPlace(apr);
    frames(5);
    int calls = 0;
    // The limit of 20 calls ends the loop if the jump phase never does. Each call is paired with
    // one physics step, because the timer advances by one step per call.
    while (!apr->inAir && calls < 20) {
        apr->PlayerGetUpJumping();
        ++calls;
        frames(1, kStep);
    }
    // The timer grows by 0.02 per call: ten calls bring it to about 0.20, which is not yet past
    // the limit, and the eleventh to 0.22, which ends the phase.
    EXPECT_EQ(calls, 11) << "the jump phase ends once its timer passes 0.2 s";
    EXPECT_FALSE(apr->jumping);
    EXPECT_FALSE(apr->isJumping);
    EXPECT_EQ(apr->timer, 0);
    int landedFrame = -1;
    // Stops at the first frame in which inAir is cleared; if that does not happen within 400
    // frames, landedFrame stays -1 and the assertion fails.
    for (int f = 0; f < 400 && landedFrame < 0; ++f) {
        frames(1);
        if (!apr->inAir) landedFrame = f;
    }
    ASSERT_GE(landedFrame, 0) << "a foot touching the ground reports the landing";
    seconds(4);
    EXPECT_FALSE(apr->isRagdoll) << "landed, it stands again";
    EXPECT_GT(uprightness(apr), 0.99f);
}

TEST_F(BalanceTest, FeetReportALandingOnlyFromTheGroundAfterTheJumpPhase) {
    struct Case {
        const char* what;
        bool inAir, isJumping;
        const char* ground;
        bool landed;
    };
    const Case cases[] = {
        {"falling onto the ground", true, false, "Ground", true},
        {"still in the jump phase", true, true, "Ground", false},
        {"onto something that is not ground", true, false, "Wall", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Spawned 0.4 above the ground so that the feet have to fall and make a new contact after
        // the flags are set.
        APRController* apr = spawn(Vec3(0, 0.4f, 0));
        apr->inAir = c.inAir;
        apr->isJumping = c.isJumping;
        // The floor itself is the same in each case; what changes is the layer the feet accept as
        // ground. With "Wall" in the mask, the real floor counts as something that is not ground.
        for (GameObject* foot : {apr->RightFoot.get(), apr->LeftFoot.get()})
            foot->getComponent<FeetContact>()->_groundLayer = LayerMask::of({c.ground});
        seconds(1);
        // Slot 11 is the right foot. Without this check, the two cases that expect no landing
        // would also pass if the feet had not come down at all.
        EXPECT_LT(part(apr, 11)->position().y, 0.1f) << "the feet are down";
        EXPECT_EQ(!apr->inAir, c.landed);
        EXPECT_EQ(apr->ResetPose, c.landed) << "a landing asks for the pose (nothing acts yet to use it)";
    }
    // A landing reported on the ground changes nothing.
    APRController* apr = spawn(Vec3(3, 0, 0));
    frames(2);
    // inAir is false here, so the call finds no fall to end and must leave the pose request unset.
    apr->PlayerLanded();
    EXPECT_FALSE(apr->ResetPose);
    EXPECT_FALSE(apr->inAir);
}

TEST_F(BalanceTest, PoseResetRestoresTheUpperBodyUnlessJumping) {
    for (bool jumping : {false, true}) {
        SCOPED_TRACE(jumping ? "jumping" : "not jumping");
        TearDown();
        SetUp();
        APRController* apr = spawn(Vec3(0));
        seconds(1.5f);
        actInPlace(apr);
        frames(5);
        // Normalized because a joint target has to be a unit rotation. It is clearly different
        // from no rotation, so an untouched joint can be told from a reset one.
        const Quat bent = glm::normalize(Quat(1, 0.3f, 0.1f, 0));
        for (BodyParts p : {BodyParts::Body, BodyParts::Head, BodyParts::UpperRightArm, BodyParts::LowerRightArm,
                            BodyParts::UpperLeftArm, BodyParts::LowerLeftArm})
            apr->joint(p)->setTargetRotation(bent);
        // Called for the pose request it raises. The jumping flag is set only afterwards, so it
        // affects the step that carries out the request and not the request itself.
        apr->DeactivateRagdoll();
        EXPECT_TRUE(apr->ResetPose);
        apr->jumping = jumping;
        frames(1, kStep);
        // While jumping, the request is kept and not dropped, so it stays pending after the step.
        EXPECT_EQ(apr->ResetPose, jumping);
        const Quat expected = jumping ? bent : Quat(1, 0, 0, 0);
        // The body returns to its own stored target, whereas the arms return to no rotation. The
        // comparisons are exact because the values are assigned, not blended towards.
        EXPECT_EQ(apr->joint(BodyParts::Body)->targetRotation, jumping ? bent : apr->BodyTarget);
        for (BodyParts p : {BodyParts::UpperRightArm, BodyParts::LowerRightArm, BodyParts::UpperLeftArm, BodyParts::LowerLeftArm})
            EXPECT_EQ(apr->joint(p)->targetRotation, expected) << int(p);
        EXPECT_EQ(apr->joint(BodyParts::Head)->targetRotation, bent) << "the head is not reset";
    }
}

} // namespace
} // namespace rr::test
