// The boss's health bar: the share it can still take, shown over its head and gone at its death.

#include "game/support/CombatFixture.h"

#include "enemies/BossHealthBar.h"

namespace rr::test {
namespace {

const char* kBoss = R"({"EnemyID": 3, "HeadHP": 4, "BodyHP": 8, "HandsHP": 4, "FootHP": 4})";

class BossHealthBarTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        boss = spawn({0, 0, 0}, 1, kBoss);
        GameObject* holder = createObject("HealthBar", boss->transform());
        GameObject* fillObject = createObject("Fill", holder->transform());
        fillObject->transform()->setLocalScale({2, 0.1f, 0.1f});
        bar = holder->addComponent<BossHealthBar>();
        bar->fill = fillObject->transform();
        bar->height = 1;
        frames(10);
    }
    Enemy* boss = nullptr;
    BossHealthBar* bar = nullptr;
};

TEST_F(BossHealthBarTest, TheShareLeftIsThatOfWhicheverEndsItFirst) {
    const struct {
        int body, head;
        float left;
    } cases[] = {
        {8, 4, 1.0f},  // untouched
        {6, 4, 0.75f}, // two body hits of eight
        {6, 1, 0.25f}, // three head hits of four: the head ends it first
        {0, 4, 0.0f},  // nothing left of the body
        {9, 5, 1.0f},  // never more than full
    };
    for (const auto& c : cases) {
        boss->BodyHp = c.body;
        boss->HeadHp = c.head;
        EXPECT_FLOAT_EQ(BossHealthBar::Remaining(*boss), c.left) << c.body << " " << c.head;
    }
    boss->BodyHp = 8;
    boss->HeadHp = 4;
    boss->dead = true;
    EXPECT_FLOAT_EQ(BossHealthBar::Remaining(*boss), 0) << "a dead boss has nothing left";
}

TEST_F(BossHealthBarTest, RidesOverTheHeadShrinksFromTheLeftAndGoesAtDeath) {
    Transform* head = part(boss, 2)->transform();
    frames(1);
    EXPECT_LT(math::distance(bar->transform()->position(), head->position() + Vec3(0, 1, 0)), 1e-3f);
    EXPECT_FLOAT_EQ(bar->fill->localScale().x, 2);
    boss->BodyHp = 4; // half
    frames(1);
    EXPECT_FLOAT_EQ(bar->fill->localScale().x, 1);
    EXPECT_NEAR(bar->fill->localPosition().x, -0.5f, 1e-5f) << "the right half went, the left end stays";
    boss->BodyHp = 0;
    boss->startSequence(boss->Dead());
    frames(1);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

} // namespace
} // namespace rr::test
