// Small effect components: the rotator's level turn, slow motion, the end-of-level marker that
// makes the rig look, the finish particle, the animator bool hook.

#include "game/support/LevelFixture.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "services/SmallEffects.h"

namespace rr::test {
namespace {

// Each test writes one small component into the level's scene text, runs some frames and reads the
// result back from the object. Several effects happen on a first frame or after a delay, so the
// frames run between loading and checking are part of each test.
class SmallEffectsTest : public LevelFixture {
protected:
    void TearDown() override {
        // The time scale is global and would slow down later tests if a check failed halfway, so
        // it is put back before the level is torn down.
        Time::setTimeScale(1);
        LevelFixture::TearDown();
    }
};

TEST_F(SmallEffectsTest, TheRotatorDropsPitchAndRollOnItsFirstFrameAndTurnsByItsCurve) {
    LevelSpec spec;
    spec.extraObjects = R"({"name": "Spinner", "rotation": [30, 40, 10], "components": [{"type": "Rotator",
        "fields": {"speed": 2, "curve": [{"time": 0, "value": 1}, {"time": 10, "value": 1}]}}]})";
    load(spec);
    frames(1);
    const Transform* t = runtime->find("Spinner")->transform();
    const Vec3 e = t->eulerAngles();
    // An angle of almost zero may read back as just under 360, for example 359.9999. Taking the
    // smaller of e and 360 - e treats both as near zero.
    EXPECT_NEAR(std::min(e.x, 360 - e.x), 0.0f, 1e-3f);
    EXPECT_NEAR(std::min(e.z, 360 - e.z), 0.0f, 1e-3f);
    const float yaw = e.y;
    frames(10);
    // Ten frames turn it by 10 x 1 x 2 = 20 degrees. The yaw starts near 40, so it stays far from
    // the wrap at 360 and can be compared directly.
    EXPECT_NEAR(t->eulerAngles().y, yaw + 10 * 2.0f, 0.05f) << "curve 1 x speed 2 degrees a frame";
}

TEST_F(SmallEffectsTest, SlowMotionOnThenOffLeavesTheTimeScaleAtOne) {
    LevelSpec spec;
    spec.extraObjects = R"({"name": "Slowmo", "components": [{"type": "SlowmoToggler"}]})";
    load(spec);
    auto* slowmo = runtime->find("Slowmo")->getComponent<SlowmoToggler>();
    slowmo->Slowmo(true);
    EXPECT_EQ(Time::timeScale(), 0.25f);
    slowmo->Slowmo(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// One run of the end marker test: the flag written into the scene, and whether the rig is expected
// to stop and look.
struct EndCase {
    bool cameraFocused;
    bool looks;
};

TEST_F(SmallEffectsTest, TheEndMarkerStopsTheRigToLookOnceUnlessTheCameraIsFocused) {
    for (const EndCase c : {EndCase{false, true}, EndCase{true, false}}) {
        LevelSpec spec;
        spec.extraObjects = std::string(R"({"name": "End", "position": [4, 0, 30], "components": [{"type": "GX_EndState",
            "fields": {"positionIndex": 2, "seeTime": 1, "cameraFocused": )") +
                            (c.cameraFocused ? "true" : "false") + "}}]}";
        load(spec);
        frames(2);
        play();
        // The marker's positionIndex is 2, so nothing is due before the rig's own index gets
        // there.
        ASSERT_TRUE(runUntil([&] { return rig()->i >= 2; }, 5.0f));
        frames(2);
        GameObject* marker = runtime->find("End");
        if (c.looks) {
            EXPECT_FALSE(rig()->move) << "stopped to look";
            // Just past the seeTime of 1 s. The later wait brings the total to 2.1 s, just past
            // the 2 s look.
            seconds(1.1f);
            EXPECT_EQ(marker->getComponent<GX_EndState>(), nullptr) << "removed seeTime after";
            EXPECT_NE(runtime->find("End"), nullptr) << "the object stays";
            seconds(1.0f);
            EXPECT_TRUE(rig()->move) << "travels on after the 2 s look";
        } else {
            EXPECT_TRUE(rig()->move);
            // Longer than seeTime, so a marker that had fired would have lost its component by
            // now.
            seconds(1.5f);
            EXPECT_NE(marker->getComponent<GX_EndState>(), nullptr);
        }
    }
}

TEST_F(SmallEffectsTest, TheFinishParticleStandsTwoAboveTheLastPoint) {
    LevelSpec spec;
    spec.extraObjects = R"({"name": "Finish", "components": [{"type": "GX_Particle"}]})";
    load(spec);
    frames(1);
    // Taken from the loaded level rather than written as a number, so the test holds if the
    // level's path changes.
    const Vec3 last = info()->lastPoint->position();
    EXPECT_EQ(runtime->find("Finish")->transform()->position(), last + Vec3(0, 2, 0));
}

TEST_F(SmallEffectsTest, TheRoomCleanerRemovesFurnitureOnly) {
    LevelSpec spec;
    // The sofa and the crate differ in the GX_Furniture component; both are kinematic without
    // gravity, so they hang still instead of falling out of the box.
    spec.withRig = false;
    spec.extraObjects = R"(
      {"name": "Cleaner", "position": [0, 0, 40], "components": [
         {"type": "BoxCollider", "fields": {"size": [4, 1, 4]}}, {"type": "GX_RoomCleaner"}]},
      {"name": "Sofa", "position": [0, 3, 40], "components": [
         {"type": "RigidBody", "fields": {"useGravity": false, "isKinematic": true}},
         {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "GX_Furniture"}]},
      {"name": "Crate", "position": [1, 3, 40], "components": [
         {"type": "RigidBody", "fields": {"useGravity": false, "isKinematic": true}},
         {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})";
    load(spec);
    const BoxCollider* box = runtime->find("Cleaner")->getComponent<BoxCollider>();
    // The scene gives a solid box of height 1, so the component itself must turn it into a trigger
    // and raise it. At height 7 it reaches 3.5 above its centre and takes in objects at 3; at
    // height 1 it would reach 0.5 and miss both.
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vec3(4, 7, 4)) << "7 high, the floor plan kept";
    // Both are inside the 7-high box (3 above its centre): only the furniture goes.
    Ref<GameObject> sofa = runtime->find("Sofa"), crate = runtime->find("Crate");
    seconds(0.2f);
    EXPECT_FALSE(sofa);
    EXPECT_TRUE(crate);
}

TEST_F(SmallEffectsTest, AnimationSetBoolClearsItsBoolWhenItsStateIsEntered) {
    LevelSpec spec;
    spec.extraObjects = R"({"name": "Anim", "components": [
        {"type": "Animator", "fields": {"defaultState": "Idle", "states": [
          {"name": "Idle"}, {"name": "Jump", "boolName": "jumping", "boolValue": true}, {"name": "Land", "trigger": "Land"}]}},
        {"type": "AnimationSetBool", "fields": {"m_boolName": "jumping", "stateName": "Land"}}]})";
    load(spec);
    frames(1);
    auto* anim = runtime->find("Anim")->getComponent<Animator>();
    anim->setBool("jumping", true);
    frames(2);
    // The bool must last until Land is entered; otherwise the final check could pass for the wrong
    // reason.
    EXPECT_TRUE(anim->getBool("jumping"));
    anim->setTrigger("Land");
    frames(2);
    EXPECT_TRUE(anim->isInState("Land"));
    EXPECT_FALSE(anim->getBool("jumping"));
}

} // namespace
} // namespace rr::test
