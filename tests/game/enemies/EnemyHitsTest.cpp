// Hits on enemy parts: limb loss and its ranges, weapons, head shots, leg kills, body hits.

#include "game/support/CombatFixture.h"

#include "enemies/EnemyRandomWeapon.h"
#include "level/GX_LevelInfo.h"
#include "services/GX_ObjectPooler.h"

#include <gmock/gmock.h>

namespace rr::test {
namespace {

// Calls an enemy's hit handlers directly and reads back its joints, hit points and dead flag, with
// no projectile involved. The fixture's helpers spawn the enemy, send hits to an arm or leg part
// and list the limb parts whose joints are gone. A joint's removal is looked at after a further
// frame, so tests step one between the last hit and the check. Effects that come later, such as
// the freezing of lost parts, are reached by running game time.
const char* kKind = R"({"EnemyID": 0, "HeadHP": 2, "BodyHP": 3, "HandsHP": 3, "FootHP": 2})";

class EnemyHitsTest : public CombatFixture {
protected:
    Enemy* make(const char* kind = kKind) {
        Enemy* e = spawn({0, 0, 0}, 1, kind);
        frames(2); // start hooks: hit points are set from the kind
        return e;
    }
    // The tag and name come from the part itself, so a test picks side and limb by index alone,
    // and one call is exactly one hit.
    void hand(Enemy* e, int index) {
        Transform* p = part(e, index)->transform();
        e->HandHit(p, p->gameObject()->tag, p->gameObject()->name, Color::white());
    }
    void foot(Enemy* e, int index) {
        Transform* p = part(e, index)->transform();
        e->FootHit(p, p->gameObject()->tag, p->gameObject()->name, Color::white());
    }
    // The parts whose joints are gone (after the frame's destroys).
    std::vector<int> lostParts(Enemy* e) {
        std::vector<int> out;
        // Starts past parts 0 to 2, so a lost head (part 2) is not listed and has to be checked
        // through its own joint.
        for (int i = 3; i < 15; ++i)
            if (!jointOf(e, i)) out.push_back(i);
        return out;
    }
    static bool kinematic(Enemy* e, int index) { return part(e, index)->isKinematic; }
};

TEST_F(EnemyHitsTest, TheArmComesOffFromTheHitPartOnceItsPointsAreGone) {
    struct Case {
        const char* what;
        int hitPart;       // part-table index hit
        int hits;          // hits on it
        std::vector<int> lost;
    };
    // HandsHP is 3, so the third hit takes the limb and two hits leave it whole. The loss runs
    // outward from the part hit: 3 takes 4 and 5 along, 4 takes 5 but leaves 3, and 8 goes alone.
    const Case cases[] = {
        {"lower right arm, three hits", 4, 3, {4, 5}},
        {"upper right arm, three hits", 3, 3, {3, 4, 5}},
        {"left hand, three hits", 8, 3, {8}},
        {"lower right arm, two hits", 4, 2, {}},
    };
    for (const Case& c : cases) {
        Enemy* e = make();
        for (int h = 0; h < c.hits; ++h) hand(e, c.hitPart);
        frames(1);
        EXPECT_EQ(lostParts(e), c.lost) << c.what;
        if (!c.lost.empty()) {
            // rbIndex is the first part lost and index the number lost: a hit on part 4 leaves 4
            // and 2, a hit on part 3 leaves 3 and 3.
            EXPECT_EQ(e->rbIndex, c.lost.front()) << c.what;
            EXPECT_EQ(e->index, c.lost.size()) << c.what;
            seconds(5.8f);
            EXPECT_FALSE(kinematic(e, c.lost.front())) << c.what << ": parts freeze 6 s after the loss";
            seconds(0.4f);
            for (int p : c.lost) EXPECT_TRUE(kinematic(e, p)) << c.what << " part " << p;
        }
        EXPECT_FALSE(e->dead) << "losing an arm does not kill";
        // Removed at once, because the next case spawns its enemy on the same spot.
        destroyImmediate(e->gameObject());
    }
}

TEST_F(EnemyHitsTest, LosingTheArmDropsTheWeaponItHeld) {
    Enemy* e = make();
    GameObject* holder = createObject("Weapons", part(e, 4)->transform());
    holder->transform()->setSiblingIndex(0); // the weapon holder is the arm part's first child
    GameObject* sword = createObject("Sword", holder->transform());
    sword->setActive(false);
    // The sword has to be in place first: no frame passes before the checks below, so the choice
    // is made while the component is being added. With one child to draw from, the outcome is
    // certain.
    holder->addComponent<EnemyRandomWeapon>();
    ASSERT_EQ(holder->getComponent<EnemyRandomWeapon>()->weapon.get(), sword);
    EXPECT_TRUE(sword->activeSelf()) << "the chosen weapon is shown";
    for (int h = 0; h < 2; ++h) hand(e, 4);
    EXPECT_FALSE(holder->getComponent<EnemyRandomWeapon>()->release);
    hand(e, 4);
    EXPECT_TRUE(holder->getComponent<EnemyRandomWeapon>()->release);
    EXPECT_EQ(sword->transform()->parent(), e->transform()) << "dropped under the holder's grandparent";
    EXPECT_NE(sword->getComponent<RigidBody>(), nullptr) << "it falls on its own";
}

TEST_F(EnemyHitsTest, LegsMarkTheirSideAndTheSecondLostLegKills) {
    Enemy* e = make();
    foot(e, 10); // right leg, 1 of 2
    EXPECT_TRUE(e->footHit[0]);
    EXPECT_FALSE(e->footHit[1]);
    EXPECT_TRUE(lostParts(e).empty());
    // A side is marked by its first hit, not by its loss. The right leg has one point left and
    // stays on, yet its mark together with the loss of the left leg is enough to kill.
    foot(e, 13); // left leg, 1 of 2
    foot(e, 13); // left leg gone: both sides marked, so the character dies
    frames(1);
    EXPECT_THAT(lostParts(e), ::testing::ElementsAre(13, 14));
    EXPECT_TRUE(e->dead);
}

TEST_F(EnemyHitsTest, FootlessLevelsKeepCharactersAlive) {
    GX_LevelInfo::instance->stayAliveFootless = true;
    Enemy* e = make();
    for (int h = 0; h < 2; ++h) foot(e, 10);
    for (int h = 0; h < 2; ++h) foot(e, 13);
    frames(1);
    EXPECT_THAT(lostParts(e), ::testing::ElementsAre(10, 11, 13, 14));
    EXPECT_FALSE(e->dead);
    // Longer than the 6 s after which lost arm parts freeze, so a leg part that still moves shows
    // that no freeze was waiting.
    seconds(6.5f);
    EXPECT_FALSE(kinematic(e, 10)) << "no reaction follows on a footless level";
}

TEST_F(EnemyHitsTest, HeadShotShowsPraiseDetachesTheHeadAndKills) {
    // HeadHP is 1 here instead of 2, so a single shot uses it up.
    Enemy* e = make(R"({"EnemyID": 0, "HeadHP": 1, "BodyHP": 3, "HandsHP": 3, "FootHP": 2})");
    ConfigurableJoint* neck = jointOf(e, 2);
    ASSERT_NE(neck, nullptr);
    e->HeadShot(part(e, 2)->transform(), neck, Color::white());
    frames(1);
    EXPECT_EQ(jointOf(e, 2), nullptr);
    EXPECT_TRUE(e->dead);
    int shown = 0;
    // The text may come from any of these four pools, so all are counted and the sum has to be
    // one.
    for (int cat = 10; cat <= 13; ++cat)
        for (auto& o : GX_ObjectPooler::Instance->objectedPooled[static_cast<ObjectPoolerInfo::ObjectType>(cat)])
            if (o && o->activeSelf()) ++shown;
    EXPECT_EQ(shown, 1) << "one praise text";
}

TEST_F(EnemyHitsTest, HeadShotsAboveZeroOnlyCount) {
    Enemy* e = make();
    e->HeadShot(part(e, 2)->transform(), jointOf(e, 2), Color::white());
    frames(1);
    EXPECT_EQ(e->HeadHp, 1);
    EXPECT_NE(jointOf(e, 2), nullptr);
    EXPECT_FALSE(e->dead);
}

TEST_F(EnemyHitsTest, BodyHitsCountDownToDeathAndDeadCharactersIgnoreHits) {
    Enemy* e = make();
    for (int h = 0; h < 2; ++h) e->Hit(part(e, 1)->transform(), jointOf(e, 1), Color::white());
    EXPECT_FALSE(e->dead);
    e->Hit(part(e, 1)->transform(), jointOf(e, 1), Color::white());
    EXPECT_TRUE(e->dead);
    // Read after the death, so the hit on the right arm below is the one thing that could still
    // change it.
    const int hp = e->HandRHp;
    hand(e, 4);
    EXPECT_EQ(e->HandRHp, hp) << "hits on the dead do nothing";
}

} // namespace
} // namespace rr::test
