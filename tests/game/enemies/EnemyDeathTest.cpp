// The ends of a character: the death sequence and its timing, massive impacts, balloons, the
// root hit's clutch and launch, and falling out of the level.

#include "game/support/CombatFixture.h"

#include "enemies/EnemyBaloonPart.h"
#include "enemies/FollowPlayer.h"
#include "level/GX_LevelInfo.h"
#include "level/GX_WaypointInfo.h"

#include <gmock/gmock.h>

namespace rr::test {
namespace {

const char* kKind = R"({"EnemyID": 0, "HeadHP": 2, "BodyHP": 3, "HandsHP": 3, "FootHP": 2})";

class EnemyDeathTest : public CombatFixture {
protected:
    Enemy* make(int stop = 1) {
        Enemy* e = spawn({0, 0, 0}, stop, kKind);
        frames(10); // registered at its stop 0.1 s after it starts
        return e;
    }
    EnemyBaloonPart* balloonOn(Enemy* e, int partIndex, const char* name) {
        GameObject* b = createObject(name, part(e, partIndex)->transform());
        auto* bp = b->addComponent<EnemyBaloonPart>();
        bp->scaleTime = 0.1f;
        return bp;
    }
};

TEST_F(EnemyDeathTest, DeathGoesLimpCountsFreezesAndRemovesOnSchedule) {
    Enemy* e = make();
    ASSERT_EQ(gm()->EnemyOnFloor[1], 1);
    Ref<GameObject> body(e->gameObject());
    e->startSequence(e->Dead());
    e->startSequence(e->Dead()); // a second way into the death does nothing more
    EXPECT_TRUE(e->dead);
    seconds(0.15f);
    EXPECT_FALSE(e->apr->isRagdoll);
    seconds(0.1f);
    EXPECT_TRUE(e->apr->isRagdoll) << "limp at 0.2 s";
    EXPECT_FALSE(e->apr->enabled());
    EXPECT_EQ(gm()->EnemyDown, 0);
    seconds(0.8f);
    EXPECT_EQ(gm()->EnemyDown, 1) << "counted at 1.0 s, once";
    EXPECT_EQ(gm()->EnemyOnFloor[1], 0);
    EXPECT_TRUE(gm()->MoveOnNext[1]);
    seconds(5.85f);
    EXPECT_FALSE(part(e, 1)->isKinematic);
    seconds(0.15f);
    EXPECT_TRUE(part(e, 1)->isKinematic) << "frozen at 7.0 s";
    EXPECT_FALSE(part(e, 0)->isKinematic) << "parts tagged Root are never frozen";
    seconds(8.8f);
    EXPECT_TRUE(body);
    seconds(0.3f);
    EXPECT_FALSE(body) << "removed at 16 s";
}

TEST_F(EnemyDeathTest, MassiveImpactBreaksTheBodyOnce) {
    Enemy* e = make();
    e->MassiveImpact();
    e->MassiveImpact();
    e->Hit(part(e, 1)->transform(), jointOf(e, 1), Color::white());
    frames(1);
    int joints = 0;
    for (auto& j : e->apr->configurableJoint)
        if (j) ++joints;
    EXPECT_GE(joints, 3);
    EXPECT_LE(joints, 5) << "8 to 10 of the 13 driven joints are gone";
    seconds(1.2f);
    EXPECT_EQ(gm()->EnemyDown, 1);
}

TEST_F(EnemyDeathTest, BalloonsUnderADyingCharacterBurstOneAfterAnother) {
    Enemy* e = make();
    std::vector<EnemyBaloonPart*> balloons = {balloonOn(e, 5, "B0"), balloonOn(e, 8, "B1"), balloonOn(e, 2, "B2")};
    e->startSequence(e->Dead());
    std::vector<float> burst(3, -1);
    const float start = Time::time();
    for (int f = 0; f < 180; ++f) {
        frames(1);
        for (std::size_t k = 0; k < 3; ++k)
            if (burst[k] < 0 && !balloons[k]->gameObject()->activeSelf()) burst[k] = Time::time() - start;
    }
    // The death pops them at 0.2 s; each swells 0.1 s, then waits 0, 0.5 and 1.0 s.
    std::sort(burst.begin(), burst.end());
    EXPECT_NEAR(burst[0], 0.3f, 0.05f);
    EXPECT_NEAR(burst[1], 0.8f, 0.05f);
    EXPECT_NEAR(burst[2], 1.3f, 0.05f);
}

TEST_F(EnemyDeathTest, RootHitClutchesTheHandsLaunchesAndReleasesAfterFourSeconds) {
    Enemy* e = make();
    const float startHeight = part(e, 1)->position().y;
    e->HitRoot();
    ASSERT_TRUE(e->apr->rightHandChizJoint);
    ASSERT_TRUE(e->apr->leftHandChizJoint);
    EXPECT_FALSE(e->apr->MoveOn);
    seconds(0.45f);
    EXPECT_FALSE(e->dead) << "it floats for half a second first";
    seconds(1.1f);
    EXPECT_TRUE(e->dead) << "the death starts about a second into the rise";
    seconds(1.0f);
    EXPECT_GT(part(e, 1)->position().y, startHeight + 8.0f) << "about 12 units up in 2 s";
    seconds(1.6f);
    EXPECT_FALSE(e->apr->rightHandChizJoint);
    EXPECT_FALSE(e->apr->leftHandChizJoint);
}

TEST_F(EnemyDeathTest, ARootHitWithoutLaunchKeepsASingleClutch) {
    Enemy* e = make();
    e->hitRootKills = false;
    destroyImmediate(e->handR[2].get()); // the right hand is already gone
    e->HitRoot();
    EXPECT_FALSE(e->apr->rightHandChizJoint);
    ASSERT_TRUE(e->apr->leftHandChizJoint);
    seconds(5.0f);
    EXPECT_TRUE(e->apr->leftHandChizJoint) << "a single clutch is never released";
    EXPECT_FALSE(e->dead);
}

TEST_F(EnemyDeathTest, AFallIntoTheKillVolumeStillCountsAndFreesTheStop) {
    Enemy* e = make(2);
    ASSERT_EQ(gm()->EnemyOnFloor[2], 1);
    ASSERT_FALSE(gm()->MoveOnNext[2]);
    Ref<GameObject> body(e->gameObject());
    // Knocked off the level: drop the whole character below the floor.
    e->transform()->setPosition({60, -20, 0});
    ASSERT_TRUE(runUntil([&] { return !body || !body->activeSelf(); }, 5.0f));
    EXPECT_TRUE(e->dead);
    EXPECT_EQ(gm()->EnemyDown, 1) << "a character that fell out is counted as killed";
    EXPECT_EQ(gm()->EnemyOnFloor[2], 0);
    EXPECT_TRUE(gm()->MoveOnNext[2]) << "and its stop no longer holds the rig";
    seconds(2.0f);
    EXPECT_EQ(gm()->EnemyDown, 1);
}

// A walking character shot in the head stops where it falls: limp from 0.2 s, it walks no
// further, and its loose head leaves with the body.
TEST_F(EnemyDeathTest, AHeadlessBodyGoesLimpStopsAndTakesItsHeadAlong) {
    Enemy* e = spawn({0, 0, 0}, 1, R"({"EnemyID": 0, "HeadHP": 1, "BodyHP": 3, "HandsHP": 3, "FootHP": 2})");
    auto* pursuit = e->gameObject()->addComponent<FollowPlayer>();
    pursuit->maxDistance = 100;
    rig()->transform()->setPosition({0, 0, -20});
    seconds(3.0f);
    ASSERT_TRUE(e->apr->MoveOn) << "it walks toward the rig";
    Ref<GameObject> head(part(e, 2)->gameObject());
    e->HeadShot(part(e, 2)->transform(), jointOf(e, 2), Color::white());
    seconds(0.3f);
    EXPECT_TRUE(e->apr->isRagdoll);
    // Limp and without the walk's speed, it drops where it stands (carried on, it slid upright
    // for a second and half again as far as its own height).
    const Vec3 at = part(e, 0)->transform()->position();
    seconds(2.0f);
    const Vec3 moved = part(e, 0)->transform()->position() - at;
    EXPECT_LT(glm::length(Vec2(moved.x, moved.z)), 0.6f) << "a headless body walks no further";
    seconds(14.0f);
    EXPECT_FALSE(head) << "the head goes with the body";
}

} // namespace
} // namespace rr::test
