// Presses on the UI through Input: clicks, the interactable flag, hit testing topmost first,
// touch-swallowing panels, pointer-over-UI, sliders and scroll views.

#include "PresentationFixture.h"

#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

#include <gmock/gmock.h>

namespace rr {
namespace {

using test::PresentationFixture;

// Screen centre of the portrait default: canvas units equal pixels, origin bottom-left.
constexpr Vec2 kCentre{540, 960};

class UiInput : public PresentationFixture {
protected:
    // A 300 x 120 button at the screen centre that counts its clicks.
    Button* makeButton(Transform* parent, const std::string& name, Vec2 position = Vec2(0)) {
        Image* img = makeImage(parent, name, {300, 120}, position);
        auto* b = img->gameObject()->addComponent<Button>();
        b->onClick.addListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

struct ClickCase {
    const char* name;
    bool interactable;
    Vec2 down, up;
    bool clicked;
};

class ButtonClicks : public UiInput, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, ClickNeedsPressAndReleaseOverAnInteractableButton) {
    const ClickCase& c = GetParam();
    Canvas* canvas = makeCanvas();
    Button* b = makeButton(canvas->transform(), "Play");
    b->interactable = c.interactable;
    frames(1);
    tap(c.down, c.up);
    EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u);
    EXPECT_FALSE(b->isPressed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClicks,
    ::testing::Values(ClickCase{"inside", true, kCentre, kCentre, true},
                      ClickCase{"release_on_other_edge", true, kCentre, kCentre + Vec2(140, 50), true},
                      ClickCase{"released_outside", true, kCentre, kCentre + Vec2(200, 0), false},
                      ClickCase{"pressed_outside", true, kCentre + Vec2(0, 100), kCentre, false},
                      ClickCase{"not_interactable", false, kCentre, kCentre, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiInput, PressedLookLastsWhileHeldAndDisabledLookWhenNotInteractable) {
    Canvas* canvas = makeCanvas();
    Button* b = makeButton(canvas->transform(), "Play");
    Graphic* g = b->graphic();
    frames(1);
    EXPECT_EQ(g->stateTint, b->normalColor);
    Input::setPointer(true, kCentre);
    frames(1);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(g->stateTint, b->pressedColor);
    Input::setPointer(false, kCentre);
    frames(1);
    EXPECT_EQ(g->stateTint, b->normalColor);
    b->interactable = false;
    frames(1);
    EXPECT_EQ(g->stateTint, b->disabledColor);
}

TEST_F(UiInput, CanvasGroupTurnsOffButtonsBelowIt) {
    Canvas* canvas = makeCanvas();
    RectTransform* group = makeRect(canvas->transform(), "Group", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    auto* cg = group->gameObject()->addComponent<CanvasGroup>();
    makeButton(group->transform(), "Inner");
    cg->interactable = false;
    tap(kCentre);
    EXPECT_TRUE(clicks.empty());
    cg->interactable = true;
    tap(kCentre);
    EXPECT_THAT(clicks, ::testing::ElementsAre("Inner"));
}

TEST_F(UiInput, PointerOverUiFollowsRaycastTargets) {
    Canvas* canvas = makeCanvas();
    makeButton(canvas->transform(), "Play");
    Image* label = makeImage(canvas->transform(), "Label", {300, 100}, {0, 400});
    label->raycastTarget = false;
    RectTransform* ghost = makeRect(canvas->transform(), "Ghost", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {300, 100}, {0, -400});
    ghost->gameObject()->addComponent<Image>();
    ghost->gameObject()->addComponent<CanvasGroup>()->blocksRaycasts = false;
    frames(1);

    struct Probe {
        Vec2 at;
        bool over;
    };
    for (const Probe& p : {Probe{kCentre, true}, Probe{kCentre + Vec2(0, 400), false}, Probe{kCentre + Vec2(0, -400), false},
                           Probe{{10, 10}, false}}) {
        Input::movePointer(p.at);
        frames(1);
        EXPECT_EQ(EventSystem::isPointerOverUI(), p.over) << "at " << p.at.x << "," << p.at.y;
    }
    // A deactivated button is not there at all.
    canvas->transform()->getChild(0)->gameObject()->setActive(false);
    Input::movePointer(kCentre);
    frames(1);
    EXPECT_FALSE(EventSystem::isPointerOverUI());
}

TEST_F(UiInput, HitTestingIsTopmostFirstAcrossSiblingsAndCanvases) {
    Canvas* back = makeCanvas("Back");
    Canvas* front = makeCanvas("Front");
    front->sortingOrder = 5;
    Button* lower = makeButton(back->transform(), "Lower");
    Button* middle = makeButton(back->transform(), "Middle", {50, 0}); // later sibling: drawn above Lower
    Button* top = makeButton(front->transform(), "Top", {-100, 0});     // higher sorting order
    frames(1);

    std::vector<Graphic*> hits;
    EventSystem::raycastAll(kCentre, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], top->graphic());
    EXPECT_EQ(hits[1], middle->graphic());
    EXPECT_EQ(hits[2], lower->graphic());

    tap(kCentre);
    tap(kCentre + Vec2(180, 0)); // only Middle reaches this far right
    EXPECT_THAT(clicks, ::testing::ElementsAre("Top", "Middle"));

    // Re-sorting the canvases puts Back's buttons on top.
    front->sortingOrder = -1;
    tap(kCentre);
    EXPECT_EQ(clicks.back(), "Middle");
}

TEST_F(UiInput, FullScreenBlockerSwallowsEveryTouch) {
    Canvas* canvas = makeCanvas();
    makeButton(canvas->transform(), "Play");
    RectTransform* blocker = makeRect(canvas->transform(), "Blocker", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    auto* img = blocker->gameObject()->addComponent<Image>();
    img->color = Color(0, 0, 0, 0); // invisible, still catches touches
    frames(1);

    tap(kCentre);
    EXPECT_TRUE(clicks.empty());
    Input::movePointer({5, 5});
    frames(1);
    EXPECT_TRUE(EventSystem::isPointerOverUI()); // the game must not fire through it

    blocker->gameObject()->setActive(false);
    tap(kCentre);
    EXPECT_THAT(clicks, ::testing::ElementsAre("Play"));
}

TEST_F(UiInput, SliderFollowsThePointerAndNotifies) {
    Canvas* canvas = makeCanvas();
    RectTransform* track = makeRect(canvas->transform(), "Speed", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {800, 60}, Vec2(0));
    track->gameObject()->addComponent<Image>();
    auto* slider = track->gameObject()->addComponent<Slider>();
    RectTransform* fill = makeRect(track->transform(), "Fill", Vec2(0), {0, 1}, Vec2(0.5f), Vec2(0), Vec2(0));
    slider->fillRect = fill;
    slider->minValue = 400;
    slider->maxValue = 5000;
    slider->setValue(3000);
    std::vector<float> seen;
    slider->valueChanged.subscribe([&](float v) { seen.push_back(v); });
    frames(1);

    // The track spans x 140..940; a press at a quarter, then a drag to the far end.
    Input::setPointer(true, {340, 960});
    frames(1);
    EXPECT_NEAR(slider->value(), 400 + 0.25f * 4600, 1e-2f);
    Input::movePointer({2000, 960});
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 5000);
    Input::setPointer(false, {2000, 960});
    frames(1);
    EXPECT_EQ(seen.size(), 2u);
    Vec2 bl, tr;
    test::screenCorners(fill, bl, tr);
    EXPECT_NEAR(tr.x, 940, 0.01f); // full fill
    slider->setValue(400 + 4600 * 0.5f);
    frames(1);
    test::screenCorners(fill, bl, tr);
    EXPECT_NEAR(tr.x, 540, 0.01f);
    slider->setValue(-10); // clamped
    EXPECT_FLOAT_EQ(slider->value(), 400);
}

class ScrollView : public UiInput {
protected:
    // A 600 x 800 viewport at the centre over content 2000 tall, holding a button near the top.
    void SetUp() override {
        UiInput::SetUp();
        Canvas* canvas = makeCanvas();
        RectTransform* view = makeRect(canvas->transform(), "View", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {600, 800}, Vec2(0));
        view->gameObject()->addComponent<Image>();
        view->gameObject()->addComponent<RectMask2D>();
        scroll = view->gameObject()->addComponent<ScrollRect>();
        content = makeRect(view->transform(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 2000}, Vec2(0));
        scroll->content = content;
        scroll->inertia = false;
        RectTransform* item = makeRect(content->transform(), "Item", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {400, 150}, {0, -20});
        item->gameObject()->addComponent<Image>();
        itemButton = item->gameObject()->addComponent<Button>();
        itemButton->onClick.addListener([this] { clicks.push_back("Item"); });
        frames(1);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* itemButton = nullptr;
};

TEST_F(ScrollView, NormalisedPositionRunsFromTopToBottom) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->setVerticalNormalizedPosition(0);
    frames(1);
    Vec2 bl, tr;
    test::screenCorners(content, bl, tr);
    EXPECT_NEAR(bl.y, 960 - 400, 0.01f); // content bottom on the viewport bottom
    scroll->setVerticalNormalizedPosition(0.5f);
    frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    test::screenCorners(content, bl, tr);
    EXPECT_NEAR(tr.y, 960 + 400 + 600, 0.01f); // half of the 1200 overflow above the top
    scroll->setVerticalNormalizedPosition(3); // clamped
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(ScrollView, DraggingScrollsAndDoesNotClick) {
    // The item sits at the viewport's top (y 1340 .. 1190 on screen); drag it up by 300 pixels.
    const Vec2 start{540, 1300};
    Input::setPointer(true, start);
    frames(1);
    for (int i = 1; i <= 3; ++i) {
        Input::movePointer(start + Vec2(0, 100.0f * static_cast<float>(i)));
        frames(1);
    }
    Input::setPointer(false, start + Vec2(0, 300));
    frames(1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 300.0f / 1200.0f, 1e-3f);

    // The item scrolled out of the viewport: the mask keeps it from catching touches.
    Vec2 bl, tr;
    test::screenCorners(itemButton->gameObject()->getComponent<RectTransform>(), bl, tr);
    ASSERT_GT(tr.y, 1560); // now above the viewport's top edge at 1360
    ASSERT_LT(bl.y, 1540);
    EXPECT_EQ(EventSystem::raycast({540, 1550}), nullptr);
    tap({540, 1000}); // inside the viewport, where the item is not
    EXPECT_TRUE(clicks.empty());
    scroll->setVerticalNormalizedPosition(1);
    frames(1);
    tap({540, 1300});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Item"));
}

} // namespace
} // namespace rr

namespace rr {
namespace {

TEST_F(UiInput, CameraCanvasSitsInFrontOfItsCameraAndStillTakesTouches) {
    GameObject* camGo = createObject("UI Camera");
    camGo->transform()->setPosition({10, 2, -5});
    camGo->transform()->setEulerAngles({0, 30, 0});
    auto* cam = camGo->addComponent<Camera>();
    Canvas* canvas = makeCanvas();
    makeButton(canvas->transform(), "Claim", {200, -300});
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 8;
    frames(1);
    EXPECT_TRUE(canvas->drawsInCamera());
    const Vec3 expected = camGo->transform()->position() + camGo->transform()->forward() * 8.0f;
    EXPECT_NEAR(glm::length(canvas->transform()->position() - expected), 0.0f, 1e-4f);
    // The button's centre projects back to the same pixel as in an overlay.
    const Vec2 buttonPixel = kCentre + Vec2(200, -300);
    Vec3 corners[4];
    canvas->transform()->getChild(0)->gameObject()->getComponent<RectTransform>()->getWorldCorners(corners);
    const Vec3 mid = (corners[0] + corners[2]) * 0.5f;
    const Vec3 onScreen = cam->worldToScreenPoint(mid);
    EXPECT_NEAR(onScreen.x, buttonPixel.x, 0.05f);
    EXPECT_NEAR(onScreen.y, buttonPixel.y, 0.05f);
    EXPECT_NEAR(onScreen.z, 8.0f, 1e-3f);
    tap(buttonPixel);
    // Back to an overlay (the shop closes): the same pixel still clicks.
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    frames(1);
    tap(buttonPixel);
    EXPECT_THAT(clicks, ::testing::ElementsAre("Claim", "Claim"));
    // A camera canvas whose camera is off draws as an overlay.
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    cam->setEnabled(false);
    EXPECT_FALSE(canvas->drawsInCamera());
}

} // namespace
} // namespace rr
