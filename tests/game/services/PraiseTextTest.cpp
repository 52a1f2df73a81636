// Praise texts: one at a time, inside the screen, clear of the finger.

#include "game/support/CombatFixture.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/window/Screen.h"
#include "services/GX_ObjectPooler.h"
#include "services/PraiseText.h"

#include <optional>

namespace rr::test {
namespace {

// Feeds the pure placement function a table of centres, half sizes and finger positions, with no
// scene needed. The second fixture in the file then checks the same rule in a running level, where
// head shots bring texts out of the pool.
TEST(PraiseTextPlacement, InsideTheEdgesAndClearOfTheFinger) {
    const Vec2 screen(1000, 2000);
    const Vec2 half(200, 50);
    // The call below uses an edge margin of 40 and a finger clearance of 100. The left limit is 40
    // + 200 = 240, and the top right one is (1000 - 40 - 200, 2000 - 40 - 50) = (760, 1910). Above
    // a finger at 1000 the text goes to 1000 + 100 + 50 = 1150. Above one at 1900 it would need
    // 2050, past 1910, so it drops to 1900 - 150 = 1750.
    const struct {
        Vec2 centre;
        Vec2 half;
        std::optional<Vec2> pointer;
        Vec2 want;
        const char* what;
    } cases[] = {
        {{500, 1000}, half, std::nullopt, {500, 1000}, "inside: left where it is"},
        {{-100, 1000}, half, std::nullopt, {240, 1000}, "off the left edge"},
        {{900, 1990}, half, std::nullopt, {760, 1910}, "off the top right corner"},
        {{300, 1000}, {600, 50}, std::nullopt, {500, 1000}, "wider than the screen: centred"},
        {{520, 1010}, half, Vec2(500, 1000), {520, 1150}, "over the finger: moved above it"},
        {{500, 1900}, half, Vec2(500, 1900), {500, 1750}, "no room above the finger: below it"},
        {{500, 1400}, half, Vec2(500, 1000), {500, 1400}, "already clear of the finger"},
    };
    for (const auto& c : cases) {
        const Vec2 got = PraiseText::PlaceOnScreen(c.centre, c.half, screen, 40, c.pointer, 100);
        EXPECT_NEAR(got.x, c.want.x, 1e-3f) << c.what;
        EXPECT_NEAR(got.y, c.want.y, 1e-3f) << c.what;
    }
}

class PraiseTextTest : public CombatFixture {
protected:
    // Collects the active objects of pool categories 10 to 13, skipping entries that have been
    // destroyed.
    std::vector<GameObject*> shownTexts() const {
        std::vector<GameObject*> out;
        for (int cat = 10; cat <= 13; ++cat)
            for (auto& o : GX_ObjectPooler::Instance->objectedPooled[static_cast<ObjectPoolerInfo::ObjectType>(cat)])
                if (o && o->activeSelf()) out.push_back(o.get());
        return out;
    }
};

TEST_F(PraiseTextTest, HeadShotsInARowShowOneTextAtATimeOnTheScreen) {
    ASSERT_NE(Camera::main(), nullptr);
    const char* kind = R"({"EnemyID": 0, "HeadHP": 1, "BodyHP": 3, "HandsHP": 3, "FootHP": 2})";
    Enemy* a = spawn({-1.5f, 0, 0}, 1, kind);
    Enemy* b = spawn({1.5f, 0, 0}, 1, kind);
    frames(10);
    a->HeadShot(part(a, 2)->transform(), jointOf(a, 2), Color::white());
    frames(2);
    ASSERT_EQ(shownTexts().size(), 1u);
    // Hits the second enemy two frames after the first, while the first text is still showing.
    b->HeadShot(part(b, 2)->transform(), jointOf(b, 2), Color::white());
    frames(2);
    const auto shown = shownTexts();
    ASSERT_EQ(shown.size(), 1u) << "the second text replaces the first";
    // Its centre lies well inside the screen.
    const Vec3 at = Camera::main()->worldToScreenPoint(shown[0]->transform()->position());
    // A positive depth means the point is in front of the camera; without that the x and y below
    // would say nothing about visibility.
    EXPECT_GT(at.z, 0);
    EXPECT_GT(at.x, 0.1f * static_cast<float>(Screen::width()));
    EXPECT_LT(at.x, 0.9f * static_cast<float>(Screen::width()));
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, static_cast<float>(Screen::height()));
}

} // namespace
} // namespace rr::test
