// The level flow: stage numbering and hiding, stop occupancy, the rig's travel, win and loss.

#include "game/support/LevelFixture.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Log.h"
#include "weapon/GX_SuperPowerData.h"

#include <gmock/gmock.h>

namespace rr::test {
namespace {

using ::testing::ElementsAre;

// Loads small levels described by a LevelSpec and plays them through the game manager, the rig and
// the waypoint registry. The tests set the spec's fields before load, give the enemies a few
// frames to register where that matters, and call play to send the rig off. Progress is then read
// from the rig's index i, its move flag and the stops collected in reached.
// GunMovement::OnReachedPoint is shared by all levels, so handler counts are compared with the
// count taken before loading.
class LevelFlowTest : public LevelFixture {};

TEST_F(LevelFlowTest, StagesNumberEnemiesAndHideLaterStages) {
    LevelSpec spec;
    spec.waypoints = 5;
    // Ids are the stage index times 1000 plus the place in the stage counted from 1, so the third
    // enemy of stage 2 gets 2003 and stage 0 simply starts at 1. The empty stage 1 still uses up
    // its index.
    spec.enemiesPerStage = {2, 0, 3, 1};
    spec.disableEnemies = true;
    load(spec);
    EXPECT_EQ(enemy(0, 0)->Id, 1);
    EXPECT_EQ(enemy(0, 1)->Id, 2);
    EXPECT_EQ(enemy(2, 0)->Id, 2001);
    EXPECT_EQ(enemy(2, 2)->Id, 2003);
    EXPECT_EQ(enemy(3, 0)->Id, 3001);
    EXPECT_EQ(enemy(3, 0)->PositionIndex, 3);
    const int shown = Layers::nameToLayer("Enemy"), hidden = Layers::nameToLayer("HiddenEnemy");
    ASSERT_EQ(shown, 26);
    ASSERT_EQ(hidden, 29);
    auto& stages = info()->waypointInfo->stages;
    EXPECT_FALSE(stages[0].deActivateEnemiesAtStart);
    EXPECT_FALSE(stages[1].deActivateEnemiesAtStart) << "empty stages are skipped by the rule";
    EXPECT_TRUE(stages[2].deActivateEnemiesAtStart);
    EXPECT_TRUE(stages[3].deActivateEnemiesAtStart);
    EXPECT_EQ(enemy(0, 0)->gameObject()->layer, 0);
    EXPECT_EQ(enemy(2, 1)->gameObject()->layer, hidden);
    EXPECT_EQ(enemy(2, 1)->transform()->getChild(1)->gameObject()->layer, hidden) << "the whole character hides";

    // Killing 2002 takes it off the stage, so a later reveal shows only 2001 and 2003.
    info()->waypointInfo->KillEnemy(2, 2002);
    EXPECT_EQ(info()->waypointInfo->GetEnemy(2, 2002), nullptr);
    EXPECT_EQ(info()->waypointInfo->GetEnemy(2, 2003), enemy(2, 2));
    GunMovement::OnReachedPoint.invoke(1); // the rig leaves stop 1: stage 2 is revealed
    EXPECT_EQ(enemy(2, 0)->gameObject()->layer, shown);
    EXPECT_EQ(enemy(2, 1)->gameObject()->layer, hidden);
    EXPECT_NEAR(enemy(2, 0)->transform()->localScale().x, 0.1f, 1e-5f) << "revealed enemies scale in";
    // The enemy starts at a tenth of its size and must be back at full scale within 0.6 s.
    seconds(0.6f);
    EXPECT_NEAR(enemy(2, 0)->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(enemy(3, 0)->gameObject()->layer, hidden);
}

TEST_F(LevelFlowTest, WithoutHidingNothingIsHiddenAndNoHandlerIsAdded) {
    LevelSpec spec;
    spec.enemiesPerStage = {2, 0, 3, 1};
    const std::size_t before = GunMovement::OnReachedPoint.count();
    load(spec);
    EXPECT_EQ(GunMovement::OnReachedPoint.count(), before);
    for (const auto& stage : info()->waypointInfo->stages) EXPECT_FALSE(stage.deActivateEnemiesAtStart);
    EXPECT_EQ(enemy(3, 0)->Id, 3001);
}

TEST_F(LevelFlowTest, StagesRegisterOnceWhateverCallsTheRegistration) {
    LevelSpec spec;
    spec.enemiesPerStage = {1, 1, 1};
    spec.disableEnemies = true;
    const std::size_t before = GunMovement::OnReachedPoint.count();
    load(spec);
    GX_WaypointInfo* registry = info()->waypointInfo.get();
    // The second call must neither add another handler nor number the enemies again, which is why
    // both the count and an id are checked.
    registry->RegisterStages(); // a second caller, e.g. a menu that sets the level up again
    EXPECT_EQ(GunMovement::OnReachedPoint.count(), before + 1) << "one reveal handler";
    EXPECT_EQ(enemy(2, 0)->Id, 2001);
    // Destroyed at once rather than at the end of a frame, so the count on the next line already
    // shows the handler gone.
    destroyImmediate(registry->gameObject());
    EXPECT_EQ(GunMovement::OnReachedPoint.count(), before) << "and it leaves with the level";
}

TEST_F(LevelFlowTest, RevealLooksAheadByTheLevelsCount) {
    LevelSpec spec;
    spec.waypoints = 6;
    spec.enemiesPerStage = {1, 1, 1, 1, 1};
    spec.disableEnemies = true;
    spec.enableEnemiesWayPointCount = 2;
    load(spec);
    const int hidden = Layers::nameToLayer("HiddenEnemy");
    // With a look-ahead of 2, stop 0 reveals stage 0 + 2 = 2 and passes over stage 1, which stays
    // hidden.
    GunMovement::OnReachedPoint.invoke(0);
    EXPECT_EQ(enemy(1, 0)->gameObject()->layer, hidden) << "stop 0 reveals stage 2, not 1";
    EXPECT_NE(enemy(2, 0)->gameObject()->layer, hidden);
    // The five stages have indices 0 to 4, so index 5 must be ignored, and stage 4 stays hidden as
    // well.
    GunMovement::OnReachedPoint.invoke(3); // 3 + 2 is past the last stage
    EXPECT_EQ(enemy(4, 0)->gameObject()->layer, hidden);
}

TEST_F(LevelFlowTest, EmptyStagesLogAndFallBackToTheWaypoints) {
    // The capture has to exist before load, since the error is logged while the level is being set
    // up.
    LogCapture logs;
    LevelSpec spec;
    spec.waypoints = 5;
    spec.noStages = true; // no stages at all in the registry's data
    load(spec);
    auto* registry = info()->waypointInfo.get();
    EXPECT_TRUE(logs.contains("Stage length is zero!", LogLevel::Error));
    // One stage is made for each of the five waypoints, without enemies. The last point is W3, the
    // second to last waypoint, because that is where the rig wins.
    EXPECT_EQ(registry->stages.size(), 5u);
    EXPECT_TRUE(registry->allEnemies.empty());
    EXPECT_EQ(info()->startPoint->gameObject()->name, "W0");
    EXPECT_EQ(info()->lastPoint->gameObject()->name, "W3");
}

TEST_F(LevelFlowTest, RigWaitsForEnemiesPassesClearedStopsAndWinsAtTheSecondToLastWaypoint) {
    LevelSpec spec;
    spec.waypoints = 6;
    spec.enemiesPerStage = {0, 2, 0, 1, 0, 0};
    load(spec);
    frames(10); // enemies register 0.1 s after they start
    ASSERT_EQ(gm()->EnemyOnFloor[1], 2);
    ASSERT_FALSE(gm()->MoveOnNext[1]);
    play();
    GunMovement* r = rig();
    // i is the index of the waypoint the rig heads for next, so it already reads 2 while the rig
    // stands at stop 1.
    ASSERT_TRUE(runUntil([&] { return r->i == 2 && !r->move; }, 5.0f)) << "the rig stops at stop 1";
    EXPECT_THAT(reached, ElementsAre(0)) << "stop 0 was clear and left at once";
    seconds(2.0f);
    EXPECT_EQ(r->i, 2);
    // The waypoints lie 8 units apart along z, which puts stop 1 at 8.
    EXPECT_NEAR(r->transform()->position().z, 8.0f, 0.3f);

    // The stop-3 enemy dies first, shot from afar: stop 3 becomes clear, the rig does not move.
    gm()->KillOneEnemy(0);
    gm()->AutoRunThis(3);
    EXPECT_TRUE(gm()->MoveOnNext[3]);
    seconds(0.5f);
    EXPECT_EQ(r->i, 2);

    // Stop 1 holds two enemies, so the first death must leave the rig standing and only the second
    // may release it.
    gm()->KillOneEnemy(0);
    gm()->AutoRunThis(1);
    EXPECT_FALSE(r->move) << "one enemy is still standing";
    gm()->KillOneEnemy(0);
    gm()->AutoRunThis(1);
    EXPECT_TRUE(r->move) << "the last death at the stop sends the rig on at once";
    EXPECT_THAT(reached, ElementsAre(0, 1));

    // Six waypoints have indices 0 to 5, and the win comes at index 4, z = 32. i then reads 5, yet
    // the rig must not travel there, which the position check after 3 s confirms.
    ASSERT_TRUE(runUntil([&] { return UiManager::instance->FinishGame; }, 5.0f));
    EXPECT_THAT(reached, ElementsAre(0, 1, 2, 3)) << "the win point raises no event";
    EXPECT_EQ(r->i, 5);
    EXPECT_FALSE(gm()->startGame);
    EXPECT_FALSE(gm()->loseGame);
    seconds(3.0f);
    EXPECT_LT(r->transform()->position().z, 4 * 8.0f + 0.5f) << "the rig never travels to the last waypoint";
    EXPECT_TRUE(r->Finish) << "all three enemies of the level are down";
}

TEST_F(LevelFlowTest, CheckAutoRunForAnotherStopChangesNothing) {
    LevelSpec spec;
    spec.enemiesPerStage = {0, 1, 0, 0, 0, 0};
    load(spec);
    frames(10);
    play();
    GunMovement* r = rig();
    ASSERT_TRUE(runUntil([&] { return r->i == 2 && !r->move; }, 5.0f));
    // The rig waits at stop 1, so a call for stop 3 must not release it; the call for stop 1 does.
    r->CheckAutoRun(3);
    EXPECT_FALSE(r->move);
    r->CheckAutoRun(1);
    EXPECT_TRUE(r->move);
}

TEST_F(LevelFlowTest, RigWaitsForTheGameplayCameraAndHaltsWithShouldStop) {
    LevelSpec spec;
    load(spec);
    frames(2);
    auto* cams = GX_CameraManager::instance.get();
    ASSERT_TRUE(cams->isMainCamera());
    auto* other = runtime->find("Other VCam")->getComponent<VirtualCamera>();
    // The camera switched to gets priority 10 and the one it replaces drops to 0. The rig travels
    // only while the main camera is the live one.
    cams->ChangeVirtualCamera(other, false);
    EXPECT_EQ(other->priority, 10);
    EXPECT_EQ(info()->mainVirtualCamera->priority, 0);
    play();
    seconds(1.0f);
    EXPECT_NEAR(rig()->transform()->position().z, 0.0f, 1e-4f) << "no travel while another camera is live";
    cams->ChangeVirtualCamera(info()->mainVirtualCamera.get(), true);
    seconds(0.5f);
    const float z = rig()->transform()->position().z;
    EXPECT_GT(z, 0.5f);
    // The flag works the other way round from its name: false holds the rig where it is, and true
    // lets it travel.
    rig()->ShouldStop = false;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(rig()->transform()->position().z, z);
    rig()->ShouldStop = true;
    seconds(0.2f);
    EXPECT_GT(rig()->transform()->position().z, z);
}

TEST_F(LevelFlowTest, LoseGameActsOnce) {
    LevelSpec spec;
    load(spec);
    frames(2);
    play();
    frames(2);
    gm()->LoseGame();
    // The second call must leave the lost state as it is. The position is then compared exactly,
    // because a stopped rig may not drift at all.
    gm()->LoseGame();
    EXPECT_TRUE(gm()->loseGame);
    EXPECT_TRUE(UiManager::instance->FinishGame);
    const Vec3 p = rig()->transform()->position();
    seconds(1.0f);
    EXPECT_EQ(rig()->transform()->position(), p) << "a lost level stops the rig";
}

TEST_F(LevelFlowTest, FloorTablesInitialiseOnceAndIgnoreStopsOutsideTheChain) {
    LevelSpec spec;
    load(spec);
    frames(2);
    ASSERT_EQ(gm()->MoveOnNext.size(), 6u);
    // The tables already hold six entries, one for each waypoint, and asking for nine must not
    // resize them.
    gm()->InitEnFloor(9);
    EXPECT_EQ(gm()->MoveOnNext.size(), 6u);
    // Stops 17 and -1 lie outside the chain. Both calls must return without adding an entry, and
    // the check asks by count so that looking does not itself create one.
    gm()->InitDic(17);
    gm()->AutoRunThis(-1);
    EXPECT_EQ(gm()->EnemyOnFloor.count(17), 0u);
}

TEST_F(LevelFlowTest, PowerBarFillsCapsAndDrains) {
    LevelSpec spec;
    load(spec);
    frames(2);
    auto* data = gm()->_SuperPowerData.get();
    ASSERT_NE(data, nullptr);
    auto kind = std::make_shared<EnemyData>();
    kind->EnemyID = 4;
    kind->Point = 5;
    gm()->_enemyData.push_back(Asset<EnemyData>(kind));
    // 18 + 5 points would make 23, so the bar stops at its limit of 20.
    data->powerLeft = 18;
    gm()->PowerUp(4);
    EXPECT_EQ(data->powerLeft, 20) << "capped";
    gm()->PowerUp(99);
    EXPECT_EQ(data->powerLeft, 20) << "an unknown kind gives nothing and the bar stays full";

    gm()->TakeSpecialPower();
    EXPECT_TRUE(gm()->HasExpPower);
    EXPECT_EQ(SaveStore::instance().loadInt("qzTarnwickPowerLeft").value, 20);

    data->powerLeft = 7;
    gm()->SavePower();
    // Cleared between saving and loading, so the 7 can only have come back from the store.
    data->powerLeft = 0;
    gm()->LoadPower();
    EXPECT_EQ(data->powerLeft, 7);
}

TEST_F(LevelFlowTest, ASavedPowerOutsideTheBarIsBroughtWithinIt) {
    LevelSpec spec;
    load(spec);
    frames(2);
    auto* data = gm()->_SuperPowerData.get();
    ASSERT_NE(data, nullptr);
    const struct {
        int saved, loaded;
    } cases[] = {{-5, 0}, {35, 20}, {12, 12}};
    for (const auto& c : cases) {
        SaveStore::instance().save("qzTarnwickPowerLeft", c.saved);
        // No case expects 3, so a load that left the value alone would fail in all of them. The
        // cases cover below the bar, -5 to 0, above it, 35 to 20, and within it, 12 unchanged.
        data->powerLeft = 3;
        gm()->LoadPower();
        EXPECT_EQ(data->powerLeft, c.loaded) << "saved " << c.saved;
    }
}

TEST_F(LevelFlowTest, RopeColoursFollowOwnedProjectiles) {
    LevelSpec spec;
    load(spec);
    gm()->AllColor = {Color::red(), Color::green(), Color::blue(), Color::white(), Color::black(), Color::yellow()};
    // The keys are indices into AllColor. 0 and 5 are owned and give red and yellow, 2 is not
    // owned, and 9 is past the six colours and is dropped.
    gm()->UpdateColor({{0, true}, {2, false}, {5, true}, {9, true}});
    EXPECT_THAT(gm()->RopeColors, ElementsAre(Color::red(), Color::yellow()));
}

} // namespace
} // namespace rr::test
