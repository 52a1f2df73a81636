// Pursuit: the reach check starts the walk, the catch check loses the level, bosses leap once.

#include "game/support/CombatFixture.h"

#include "enemies/FollowPlayer.h"

namespace rr::test {
namespace {

// Each test spawns one enemy of this kind, attaches its pursuit or leap component by hand and lets
// game time run. Where the rig stands relative to the enemy decides what happens, and the result
// is read from flags on the component, the ragdoll and the game manager.
const char* kKind = R"({"EnemyID": 0, "HeadHP": 2, "BodyHP": 3, "HandsHP": 3, "FootHP": 2})";

class ChaseTest : public CombatFixture {};

TEST_F(ChaseTest, TheRigWithinReachStartsThePursuit) {
    Enemy* e = spawn({0, 0, 0}, 1, kKind);
    auto* pursuit = e->gameObject()->addComponent<FollowPlayer>();
    pursuit->maxDistance = 6;
    seconds(1.5f);
    EXPECT_FALSE(pursuit->follow) << "the rig is 20 units away";
    rig()->transform()->setPosition({0, 0, -5});
    seconds(0.5f);
    EXPECT_TRUE(pursuit->follow);
    EXPECT_TRUE(e->apr->MoveOn) << "the ragdoll acts";
    EXPECT_FALSE(pursuit->enabled()) << "pursuit disables itself once started";
}

TEST_F(ChaseTest, ALivingBodyWithinOneAndAHalfUnitsLosesButADeadOneDoesNot) {
    Enemy* e = spawn({0, 0, 0}, 1, kKind);
    auto* pursuit = e->gameObject()->addComponent<FollowPlayer>();
    // A reach of 100 takes in the rig at its starting 20 units, so the pursuit begins without
    // moving anyone.
    pursuit->maxDistance = 100;
    seconds(1.5f);
    ASSERT_TRUE(pursuit->follow);
    // Set before the rig is moved onto the body, so no check can find a living enemy within reach.
    e->dead = true; // lying dead by the track
    rig()->transform()->setPosition(e->apr->Body->transform()->position());
    seconds(1.2f);
    EXPECT_FALSE(gm()->loseGame) << "a dead body is no threat";
    e->dead = false;
    seconds(1.2f);
    EXPECT_TRUE(gm()->loseGame);
}

TEST_F(ChaseTest, TheBossLeapsOnce) {
    Enemy* e = spawn({0, 0, 0}, 1, kKind);
    auto* boss = e->gameObject()->addComponent<BossActions>();
    boss->MaxDistanceToJump = 30;
    seconds(1.9f);
    EXPECT_FALSE(boss->jump) << "armed only 2 s after level start";
    seconds(0.2f);
    EXPECT_TRUE(boss->jump);
    EXPECT_TRUE(e->apr->jumpAxisUsed);
    const bool isJumping = e->apr->isJumping;
    // Only a further call can set this back to true, which proves the second call took place.
    boss->jump = false;
    seconds(0.5f);
    EXPECT_TRUE(boss->jump);
    EXPECT_EQ(e->apr->isJumping, isJumping) << "a second call does not start a new leap";
}

} // namespace
} // namespace rr::test
