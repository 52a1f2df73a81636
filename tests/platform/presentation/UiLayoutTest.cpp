// Rect layout under canvases scaled from the 1080 x 1920 reference: portrait and landscape
// screens keep corner-anchored elements in their corners and stretched panels full-screen.

#include "PresentationFixture.h"

#include "platform/ui/EventSystem.h"

#include <gmock/gmock.h>

namespace rr {
namespace {

using test::PresentationFixture;
using test::screenCorners;

struct LayoutCase {
    const char* name;
    int width, height;
    float scale;       // expected screen pixels per canvas unit
};

class UiLayout : public PresentationFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UiLayout, AnchorsHoldOnEveryAspectRatio) {
    const LayoutCase& c = GetParam();
    Screen::setSize(c.width, c.height);
    Canvas* canvas = makeCanvas();
    Transform* root = canvas->transform();
    // Top-right badge 200 x 100, 20 units in from both edges.
    RectTransform* badge = makeRect(root, "Badge", Vec2(1), Vec2(1), Vec2(1), {200, 100}, {-20, -20});
    // Full-screen panel with a 40-unit margin.
    RectTransform* panel = makeRect(root, "Panel", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    panel->setOffsets({40, 40}, {-40, -40});
    // Bottom-centre play button, and a child anchored to its left edge.
    RectTransform* play = makeRect(root, "Play", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {400, 160}, {0, 120});
    RectTransform* icon = makeRect(play->transform(), "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {80, 80}, {10, 0});
    EventSystem::layoutAll();

    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height), s = c.scale;
    Vec2 bl, tr;
    screenCorners(badge, bl, tr);
    EXPECT_NEAR(tr.x, w - 20 * s, 0.01f);
    EXPECT_NEAR(tr.y, h - 20 * s, 0.01f);
    EXPECT_NEAR(tr.x - bl.x, 200 * s, 0.01f);
    EXPECT_NEAR(tr.y - bl.y, 100 * s, 0.01f);

    screenCorners(panel, bl, tr);
    EXPECT_NEAR(bl.x, 40 * s, 0.01f);
    EXPECT_NEAR(bl.y, 40 * s, 0.01f);
    EXPECT_NEAR(tr.x, w - 40 * s, 0.01f);
    EXPECT_NEAR(tr.y, h - 40 * s, 0.01f);

    screenCorners(play, bl, tr);
    EXPECT_NEAR((bl.x + tr.x) * 0.5f, w * 0.5f, 0.01f);
    EXPECT_NEAR(bl.y, 120 * s, 0.01f);
    screenCorners(icon, bl, tr);
    EXPECT_NEAR(bl.x, w * 0.5f - 200 * s + 10 * s, 0.01f);
    EXPECT_NEAR((bl.y + tr.y) * 0.5f, 120 * s + 80 * s, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(AspectRatios, UiLayout,
                         ::testing::Values(LayoutCase{"portrait_9x16", 1080, 1920, 1.0f},
                                           LayoutCase{"landscape_16x9", 1920, 1080, 1.0f},
                                           LayoutCase{"half_size_phone", 540, 960, 0.5f},
                                           LayoutCase{"tall_phone", 1080, 2340, 1.10397f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresentationFixture, MatchingWidthOrHeightPicksTheScale) {
    Screen::setSize(1920, 1080);
    Canvas* canvas = makeCanvas();
    canvas->matchWidthOrHeight = 0; // width decides
    EXPECT_NEAR(canvas->scaleFactor(), 1920.0f / 1080.0f, 1e-4f);
    canvas->matchWidthOrHeight = 1; // height decides
    EXPECT_NEAR(canvas->scaleFactor(), 1080.0f / 1920.0f, 1e-4f);
    canvas->scaleWithScreenSize = false;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(PresentationFixture, TweenedPositionIsKeptByTheNextLayout) {
    // Moving a UI object's Transform (a coin flying to the counter) must not be undone by layout.
    Canvas* canvas = makeCanvas();
    RectTransform* coin = makeRect(canvas->transform(), "Coin", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {50, 50}, {0, 0});
    EventSystem::layoutAll();
    coin->transform()->setPosition({100, 200, 0});
    EventSystem::layoutAll();
    EXPECT_NEAR(coin->transform()->position().x, 100, 1e-3f);
    EXPECT_NEAR(coin->transform()->position().y, 200, 1e-3f);
    EXPECT_NEAR(coin->anchoredPosition.x, 100 - 540, 1e-3f);
    EXPECT_NEAR(coin->anchoredPosition.y, 200 - 960, 1e-3f);
    // And a changed screen still moves it with its anchors.
    Screen::setSize(1080, 2000);
    EventSystem::layoutAll();
    EXPECT_NEAR(coin->transform()->position().y, 1000 + coin->anchoredPosition.y * canvas->scaleFactor(), 1e-2f);
}

TEST_F(PresentationFixture, ChildIndexAndLocalScaleBelongToTheObjectModel) {
    // Menus reach panels by child index and pulse them with ordinary scale tweens.
    Canvas* canvas = makeCanvas();
    for (int i = 0; i < 8; ++i) makeRect(canvas->transform(), "Panel " + std::to_string(i), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {100, 100}, Vec2(0));
    Transform* seventh = canvas->transform()->getChild(7);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(seventh->gameObject()->name, "Panel 7");
    seventh->setLocalScale(Vec3(2));
    EventSystem::layoutAll();
    Vec2 bl, tr;
    screenCorners(seventh->gameObject()->getComponent<RectTransform>(), bl, tr);
    EXPECT_NEAR(tr.x - bl.x, 200, 1e-3f);
}

} // namespace
} // namespace rr
