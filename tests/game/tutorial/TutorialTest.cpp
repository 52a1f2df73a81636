// The tutorial: steps that the rig's entry plays, the "Tutorial" clock easing the rig to a stop
// and back, frozen enemies, the saved progress, stops by the shot and the super power button, a
// wall's forced stop, and what a level load leaves behind.

#include "game/support/LevelFixture.h"

#include "enemies/APRController.h"
#include "level/SaveOrLoadManager.h"
#include "level/TutorialManager.h"
#include "menus/GX_HUD.h"
#include "platform/physics/RigidBody.h"
#include "platform/save/SaveStore.h"
#include "platform/time/GlobalClock.h"
#include "props/GX_Wall.h"
#include "weapon/GX_SuperPowerData.h"

namespace rr::test {
namespace {

const char* kProgressKey = "profile.txt?tag=TUTORIAL_INDEX_TAG";

struct Steps {
    bool secondNotStopable = false;
    bool hints = true; // step 0 has a hint object and a hint animation
};

class TutorialTest : public LevelFixture {
protected:
    // A straight track along +Z (waypoints every 8 units, no enemies holding it), the rig with a
    // trigger body on the "Tutorial" clock, step 0 at z = 4 and step 1 at z = 20, both freezing
    // the character "Frozen".
    void loadSteps(const Steps& steps = {}) {
        std::string hint0 = steps.hints ? R"(, "toturialObj": "#hint0", "tutorialAnim": "#anim0")" : "";
        LevelSpec spec;
        spec.withRig = false;
        spec.extraObjects = R"(
          {"id": "tut", "name": "Tutorial", "components": [
             {"type": "GlobalClock", "fields": {"key": "Tutorial"}}, {"type": "TutorialManager"}]},
          {"id": "rig", "name": "Gun-0", "tag": "Player", "components": [
             {"type": "GunMovement", "fields": {"look": false}},
             {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
             {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 1, 1]}},
             {"type": "Timeline", "fields": {"globalClockKey": "Tutorial"}}]},
          {"id": "step0", "name": "Step 0", "position": [0, 0, 4], "components": [
             {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}},
             {"type": "TutorialObj", "fields": {"tutorialIndex": 0, "collider": "#step0", "enemies": ["#frozen"])" +
                                 hint0 + R"(}}]},
          {"id": "hint0", "name": "Hint 0", "active": false},
          {"id": "anim0", "name": "Hand", "active": false, "components": [{"type": "Animator", "fields": {
             "states": [{"name": "Idle"}, {"name": "Play", "trigger": "Play", "loop": true}], "defaultState": "Idle"}}]},
          {"id": "step1", "name": "Step 1", "position": [0, 0, 20], "components": [
             {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}},
             {"type": "TutorialObj", "fields": {"tutorialIndex": 1, "collider": "#step1", "enemies": ["#frozen"],
                                                "notStopable": )" +
                                  std::string(steps.secondNotStopable ? "true" : "false") + R"(}}]},
          {"id": "frozen", "name": "Frozen", "position": [3, 1, 30], "components": [{"type": "APRController"}],
           "children": [{"name": "APR_Root", "components": [{"type": "RigidBody"}]},
                        {"name": "APR_Body", "components": [{"type": "RigidBody"}]}]})";
        load(spec);
        UiManager::instance->playerMovement = rig();
        frames(2);
        play();
    }
    TutorialManager* manager() const { return TutorialManager::instance.get(); }
    TutorialObj* step(int i) const {
        return runtime->find("Step " + std::to_string(i))->getComponent<TutorialObj>();
    }
    GlobalClock* clock() const { return GlobalClock::find("Tutorial"); }
    RigidBody* frozenPart(int i) const {
        return runtime->find("Frozen")->transform()->getChild(i)->gameObject()->getComponent<RigidBody>();
    }
    bool enemyFrozen() const {
        return frozenPart(0)->isKinematic && !frozenPart(0)->useGravity && frozenPart(1)->isKinematic;
    }
    bool enemyFree() const {
        return !frozenPart(0)->isKinematic && frozenPart(0)->useGravity && !frozenPart(1)->isKinematic &&
               frozenPart(1)->useGravity;
    }
    int progress() const { return SaveStore::instance().loadInt(kProgressKey).valueOr(-999); }
    // Runs until the rig's entry has played step i and its enemies are frozen.
    bool reachStep(int i) {
        return runUntil([&] { return manager()->activeTutorial.get() == step(i) && step(i)->frozen; }, 5.0f);
    }
    void TearDown() override {
        APRController::moveMultiplier = 1;
        LevelFixture::TearDown();
    }
};

TEST_F(TutorialTest, FreshProfilePlaysStepZeroAndTheShotStopsAndSavesIt) {
    loadSteps();
    ASSERT_TRUE(reachStep(0));
    EXPECT_TRUE(manager()->isInTutorial);
    EXPECT_EQ(step(0)->collider.get(), nullptr) << "the trigger is removed on entry";
    EXPECT_TRUE(step(0)->toturialObj->activeSelf());
    EXPECT_TRUE(step(0)->tutorialAnim->gameObject()->activeSelf());
    EXPECT_TRUE(step(0)->tutorialAnim->isInState("Play"));
    EXPECT_TRUE(enemyFrozen());
    EXPECT_EQ(APRController::moveMultiplier, 0.0f);
    EXPECT_EQ(progress(), -999) << "nothing is saved before the step stops";

    manager()->StopActiveTutorial(); // what a shot does while the tutorial holds the game
    EXPECT_EQ(progress(), 0);
    EXPECT_FALSE(manager()->isInTutorial);
    EXPECT_EQ(manager()->activeTutorial.get(), nullptr);
    EXPECT_EQ(clock()->timeScale(), 1.0f);
    EXPECT_TRUE(enemyFree());
    EXPECT_EQ(APRController::moveMultiplier, 1.0f);
    EXPECT_FALSE(step(0)->toturialObj->activeSelf());
    EXPECT_FALSE(step(0)->tutorialAnim->gameObject()->activeSelf());
    // The rig goes on to step 1, which plays next.
    EXPECT_TRUE(reachStep(1));
}

TEST_F(TutorialTest, ACompletedStepOnlyLosesItsTrigger) {
    SaveStore::instance().save(kProgressKey, 0);
    loadSteps();
    ASSERT_TRUE(runUntil([&] { return rig()->transform()->position().z > 8; }, 5.0f));
    EXPECT_EQ(step(0)->collider.get(), nullptr);
    EXPECT_FALSE(manager()->isInTutorial);
    EXPECT_FALSE(step(0)->toturialObj->activeSelf());
    EXPECT_FALSE(enemyFrozen());
    EXPECT_EQ(clock()->timeScale(), 1.0f);
    // Step 1 has not been completed: it plays.
    EXPECT_TRUE(reachStep(1));
    EXPECT_EQ(progress(), 0);
}

TEST_F(TutorialTest, TheClockEasesTheRigToAStopAndTheStopStartsItAgain) {
    loadSteps();
    ASSERT_TRUE(runUntil([&] { return manager()->isInTutorial; }, 5.0f));
    // Linear over 0.5 s of unscaled time: about half way after 0.25 s.
    seconds(0.25f);
    EXPECT_NEAR(clock()->timeScale(), 0.5f, 0.05f);
    seconds(0.3f);
    EXPECT_EQ(clock()->timeScale(), 0.0f);
    const float held = rig()->transform()->position().z;
    EXPECT_TRUE(rig()->move) << "the rig still travels; its clock has stopped";
    seconds(1.0f);
    EXPECT_EQ(rig()->transform()->position().z, held);
    manager()->StopActiveTutorial();
    seconds(0.2f);
    EXPECT_GT(rig()->transform()->position().z, held + 1.0f);
}

TEST_F(TutorialTest, ANotStopableStepIgnoresStopsButAWallForceStopsItAndReleasesItsEnemies) {
    SaveStore::instance().save(kProgressKey, 0);
    loadSteps({.secondNotStopable = true});
    ASSERT_TRUE(reachStep(1));
    // The shot and the super power button (with a bar below full) do not end it.
    manager()->StopActiveTutorial();
    UiManager::instance->OnSuperPowerClick();
    EXPECT_TRUE(manager()->isInTutorial);
    EXPECT_EQ(manager()->activeTutorial.get(), step(1));
    EXPECT_EQ(progress(), 0);
    // A wall broken during the step: the step ends as an ordinary stop does, enemies included.
    manager()->ForceStopActiveTutorial();
    EXPECT_FALSE(manager()->isInTutorial);
    EXPECT_EQ(progress(), 1);
    EXPECT_EQ(clock()->timeScale(), 1.0f);
    EXPECT_TRUE(enemyFree());
    EXPECT_EQ(APRController::moveMultiplier, 1.0f);
}

TEST_F(TutorialTest, AWallBrokenDuringAStepForceStopsIt) {
    SaveStore::instance().save(kProgressKey, 0);
    loadSteps({.secondNotStopable = true});
    // A wall that halts the rig only at a stop this track does not reach.
    GX_Wall* wall = createObject("Wall")->addComponent<GX_Wall>();
    wall->positionIndex = 100;
    wall->hitsToDestroy = 1; // the next projectile hit breaks it
    ASSERT_TRUE(reachStep(1));
    wall->HitObject(nullptr);
    EXPECT_FALSE(manager()->isInTutorial);
    EXPECT_EQ(progress(), 1);
    EXPECT_TRUE(enemyFree());
    EXPECT_EQ(APRController::moveMultiplier, 1.0f);
    // With no step holding the game a break changes nothing.
    GX_Wall* another = createObject("Wall 2")->addComponent<GX_Wall>();
    another->positionIndex = 100;
    another->hitsToDestroy = 1;
    another->HitObject(nullptr);
    EXPECT_EQ(progress(), 1);
}

TEST_F(TutorialTest, TheSuperPowerButtonStopsAStepEvenWithAnEmptyBar) {
    loadSteps();
    ASSERT_TRUE(reachStep(0));
    ASSERT_LT(gm()->_SuperPowerData->powerLeft, 20);
    UiManager::instance->OnSuperPowerClick();
    EXPECT_FALSE(manager()->isInTutorial);
    EXPECT_EQ(progress(), 0);
    EXPECT_TRUE(enemyFree());
}

TEST_F(TutorialTest, AStepStoppedBeforeItsEnemiesFreezeNeverFreezesThem) {
    loadSteps();
    ASSERT_TRUE(runUntil([&] { return manager()->isInTutorial; }, 5.0f));
    manager()->StopActiveTutorial(); // at once, within the 0.5 s before the freeze
    seconds(1.0f);
    EXPECT_TRUE(enemyFree());
    EXPECT_EQ(APRController::moveMultiplier, 1.0f);
}

TEST_F(TutorialTest, AStepWithoutHintsStillPausesAndFreezes) {
    loadSteps({.hints = false});
    ASSERT_TRUE(reachStep(0));
    EXPECT_TRUE(manager()->isInTutorial);
    EXPECT_TRUE(enemyFrozen());
    seconds(0.6f);
    EXPECT_EQ(clock()->timeScale(), 0.0f);
}

TEST_F(TutorialTest, ALevelLoadStartsWithEnemiesAtFullSpeed) {
    loadSteps();
    ASSERT_TRUE(reachStep(0));
    ASSERT_EQ(APRController::moveMultiplier, 0.0f);
    // The level is left while the step holds (a retry, a quit to the next level).
    LevelSpec next;
    load(next);
    frames(2);
    EXPECT_EQ(APRController::moveMultiplier, 1.0f);
    EXPECT_EQ(TutorialManager::instance.get(), nullptr);
}

TEST_F(TutorialTest, TheHudHidesItsHintAndShowsThePowerControlByLevel) {
    for (bool power : {true, false}) {
        LevelSpec spec;
        spec.extraObjects = R"({"name": "Menu Canvas", "children": [
            {"name": "Hud", "active": false, "components": [{"type": "GX_HUD", "fields": {
              "superPower": "#power", "toturial": "#hint"}}], "children": [
              {"id": "power", "name": "Power", "active": false}, {"id": "hint", "name": "Hint"}]}]})";
        load(spec);
        frames(1); // the previous round's scene is gone
        info()->activeSuperPower = power;
        GameObject* hudObject = runtime->find("Menu Canvas")->transform()->getChild(0)->gameObject();
        ASSERT_NE(hudObject, nullptr);
        GX_HUD* hud = hudObject->getComponent<GX_HUD>();
        hudObject->setActive(true); // the HUD is created when play shows it
        EXPECT_EQ(hud->superPower->activeSelf(), power);
        EXPECT_FALSE(hud->toturial->activeSelf());
        hud->ShowToturial(true);
        EXPECT_TRUE(hud->toturial->activeSelf());
        seconds(0.5f);
        EXPECT_NEAR(hud->toturial->transform()->localScale().x, 1.3f, 0.05f) << "pulsing";
        hud->ShowToturial(false);
        EXPECT_FALSE(hud->toturial->activeSelf());
    }
}

} // namespace
} // namespace rr::test
