// Touches on the UI take no new memory once the scene has loaded: the hit test of a held
// pointer every frame (as the gun asks whether a press is over the UI), a tap's hit tests and
// its button's authored calls and code listeners, and a hidden canvas shown in play whose
// button adds its listener as it wakes (as the menus' buttons do).

#include "PresentationFixture.h"

#include "app/AllocationCounter.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace rr {
namespace {

using test::PresentationFixture;

// What an authored call reaches: a component operation with a text argument.
class TapRecorder : public Component {
public:
    int notes = 0;
    std::string last;
    void awake() override { last.reserve(64); }
    void Note(const std::string& text) {
        ++notes;
        last.assign(text);
    }
};

// Adds a handler to the button on its object as it first wakes, as the menus' buttons do.
class WakeListener : public Component {
public:
    int clicks = 0;
    void awake() override {
        if (auto* b = gameObject()->getComponent<Button>()) b->onClick.addListener([this] { ++clicks; });
    }
};

RR_REGISTER_COMPONENT(TapRecorder, t) { t.action("Note", &TapRecorder::Note); }
RR_REGISTER_COMPONENT(WakeListener, t) { (void)t; }

// Canvas units are screen pixels on the portrait default; the centre is (540, 960).
constexpr const char* kScene = R"({"objects": [
  {"id": "recorder", "name": "Recorder", "components": [{"type": "TapRecorder"}]},
  {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Backdrop", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image"}]},
    {"name": "Tap", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [300, 120]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [
        {"target": "#recorder", "component": "TapRecorder", "call": "Note", "arg": "a label longer than any kept inline"},
        {"target": "#badge", "call": "SetActive", "arg": true}]}}],
     "children": [{"name": "Frame", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "Image"}]}]},
    {"id": "badge", "name": "Badge", "active": false, "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [50, 50], "anchoredPosition": [0, 300]}}, {"type": "Image"}]}]},
  {"name": "Popups", "children": [
    {"name": "Emote", "active": false, "components": [
       {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 3}}], "children": [
      {"name": "Hidden", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 100], "anchoredPosition": [0, -500]}},
        {"type": "Image"}, {"type": "Button"}, {"type": "WakeListener"}]}]}]}
]})";

class UiMemory : public PresentationFixture {};

constexpr Vec2 kTapAt{540, 960};
constexpr Vec2 kHiddenAt{540, 460};
constexpr Vec2 kBackdropAt{100, 100};

TEST_F(UiMemory, TapsAndAHeldPointerTakeNoNewMemory) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    ASSERT_TRUE(SceneManager::loadFromString(kScene, "ui-taps.json")) << SceneManager::lastError();
    frames(2);
    auto* recorder = findObject("Recorder")->getComponent<TapRecorder>();
    GameObject* badge = findObject("UI")->transform()->getChild(2)->gameObject();
    GameObject* emote = findObject("Popups")->transform()->getChild(0)->gameObject();
    ASSERT_TRUE(recorder && !badge->activeSelf() && !emote->activeSelf());
    auto* hidden = emote->transform()->getChild(0)->gameObject()->getComponent<WakeListener>();
    ASSERT_NE(hidden, nullptr);

    // Warm-up: one tap (the input queue grows once) and a subtree switched off and on (the
    // activation walk's list grows to a subtree's size once).
    tap(kBackdropAt);
    GameObject* button = findObject("Tap");
    button->setActive(false);
    button->setActive(true);
    frames(1);

    const bool tracing = AllocationTrace::available();
    if (tracing) {
        AllocationTrace::enable();
        AllocationTrace::beginFrame();
    }
    const std::uint64_t before = heapAllocationCount();
    // The player holds and drags across the UI; the gun asks every frame.
    int overUi = 0;
    for (int f = 0; f < 30; ++f) {
        Input::setPointer(true, f % 2 ? kTapAt : kBackdropAt + Vec2(static_cast<float>(f), 0));
        frames(1);
        overUi += EventSystem::isPointerOverUI() ? 1 : 0;
    }
    Input::setPointer(false, kBackdropAt);
    frames(1);
    // Taps on the button, then the hidden canvas shows and its button is tapped.
    for (int k = 0; k < 3; ++k) tap(kTapAt);
    emote->setActive(true);
    frames(1);
    tap(kHiddenAt);
    tap(kHiddenAt);
    const std::uint64_t allocations = heapAllocationCount() - before;
    if (tracing) {
        AllocationTrace::commitFrame();
        if (allocations > 0) AllocationTrace::print(stdout, 5); // the sites, on failure
    }
    EXPECT_EQ(allocations, 0u) << "heap allocations in taps and a held pointer on the UI";

    // The taps did what they should.
    EXPECT_EQ(overUi, 30) << "the backdrop and the button both catch touches";
    EXPECT_EQ(recorder->notes, 3);
    EXPECT_EQ(recorder->last, "a label longer than any kept inline");
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(hidden->clicks, 2) << "the listener added as the hidden button woke hears its taps";
    std::vector<Graphic*> hits;
    EventSystem::raycastAll(kTapAt, hits);
    ASSERT_EQ(hits.size(), 3u) << "frame, button, backdrop";
    EXPECT_EQ(hits[0]->gameObject()->name, "Frame");
    EXPECT_EQ(hits[2]->gameObject()->name, "Backdrop");
}

} // namespace
} // namespace rr
