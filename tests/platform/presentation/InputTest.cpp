// Input through its queue: events injected during a frame are seen from the next frame on, by
// every reader alike; down and up last one frame; the first finger is the pointer.

#include "PresentationFixture.h"

#include "platform/core/Component.h"

#include <gmock/gmock.h>

namespace rr {
namespace {

using test::PresentationFixture;

// Records what an update() hook sees each frame.
class PointerProbe : public Component {
public:
    // One frame's snapshot of the pointer. Storing it lets the test compare whole sequences
    // afterwards instead of checking between frames.
    struct Seen {
        bool held, down, up;
        Vec2 position;
    };
    void update() override {
        seen.push_back({Input::getMouseButton(0), Input::getMouseButtonDown(0), Input::getMouseButtonUp(0), Input::mousePosition()});
    }
    std::vector<Seen> seen;
};

TEST_F(PresentationFixture, DownAndUpLastOneFrameForEveryReader) {
    auto* a = createObject("A")->addComponent<PointerProbe>();
    // Two probes on separate objects: if reading the down state consumed it, the second reader
    // would miss the press.
    auto* b = createObject("B")->addComponent<PointerProbe>();
    frames(1);
    Input::setPointer(true, {100, 200});
    frames(3);
    Input::setPointer(false, {120, 210});
    frames(2);
    for (PointerProbe* p : {a, b}) {
        // One idle frame, three held and two after the release make six. ASSERT guards the
        // indexing below.
        ASSERT_EQ(p->seen.size(), 6u);
        const bool held[] = {false, true, true, true, false, false};
        const bool down[] = {false, true, false, false, false, false};
        const bool up[] = {false, false, false, false, true, false};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(p->seen[i].held, held[i]) << "frame " << i;
            EXPECT_EQ(p->seen[i].down, down[i]) << "frame " << i;
            EXPECT_EQ(p->seen[i].up, up[i]) << "frame " << i;
        }
        EXPECT_EQ(p->seen[1].position, Vec2(100, 200));
        // The release carries its own position, and the pointer moves there in the same frame that
        // reports the button up.
        EXPECT_EQ(p->seen[4].position, Vec2(120, 210));
    }
}

TEST_F(PresentationFixture, InjectionDuringAFrameIsSeenNextFrame) {
    // The bot presses from inside update(); the press belongs to the following frame.
    struct Presser : Component {
        void update() override {
            // Frame 2 is this component's second update. Reading right after injecting must still
            // give false there (index 1); the press shows at index 2 and is over at index 3.
            if (Time::frameCount() == 2) Input::setPointer(true, {5, 5});
            sawDown.push_back(Input::getMouseButtonDown(0));
        }
        std::vector<bool> sawDown;
    };
    auto* p = createObject("Bot")->addComponent<Presser>();
    frames(4);
    EXPECT_THAT(p->sawDown, ::testing::ElementsAre(false, false, true, false));
}

TEST_F(PresentationFixture, TapWithinOneFrameStillCountsAsDownAndUp) {
    frames(1);
    Input::setPointer(true, {10, 10});
    // Both events wait in the queue together, and one frame takes them both. Down and up are each
    // reported, while the held state is the final one, released.
    Input::setPointer(false, {10, 10});
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));
}

TEST_F(PresentationFixture, FirstFingerIsThePointerUntilItLifts) {
    frames(1);
    Input::touchDown(7, {100, 100});
    Input::touchDown(8, {900, 900}); // a second finger: counted, not the pointer
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 100));
    // The second finger's move is queued along with the first's, and must be ignored for the
    // position even though both touches are down.
    Input::touchMove(8, {800, 800});
    Input::touchMove(7, {150, 130});
    frames(1);
    EXPECT_EQ(Input::mousePosition(), Vec2(150, 130));
    Input::touchUp(8, {800, 800});
    frames(1);
    // Lifting the second finger leaves the button held; the release comes when finger 7 lifts.
    EXPECT_TRUE(Input::getMouseButton(0));
    Input::touchUp(7, {150, 130});
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(PresentationFixture, MouseAxesAreMovementPerFrameScaledToTheScreen) {
    frames(1);
    Input::movePointer({100, 100});
    // Sets the starting position, so the next move is measured from (100, 100) and gives a
    // difference of (30, -10).
    frames(1);
    Input::movePointer({130, 90});
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 3.0f); // 30 pixels on a 1920-pixel-tall screen
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.0f); // no movement this frame
    // The scale follows the screen size: 10 pixels per unit at a height of 1920 become 5 at 960,
    // so the 15 pixels from 130 to 145 again give 3.
    Screen::setSize(540, 960);
    Input::movePointer({145, 90});
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 3.0f); // half the pixels on a half-size screen
}

TEST_F(PresentationFixture, KeysGoDownOnceAndReleaseAllLetsGo) {
    frames(1);
    Input::setKey(KeyCode::Escape, true);
    Input::setKey(KeyCode::Alpha1, true);
    frames(1);
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Alpha1));
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Alpha2));
    frames(1);
    // The down state has passed after one frame, while the key itself stays held without being set
    // again.
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
    // Pressed as well, so that releaseAll has to let go of both keys and the pointer.
    Input::setPointer(true, {1, 1});
    frames(1);
    Input::releaseAll(); // the window lost focus
    // The releases show up after a frame, as ordinary up events, so code waiting for a key or
    // button to come up still gets its signal.
    frames(1);
    EXPECT_FALSE(Input::getKey(KeyCode::Escape));
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Alpha1));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
}

} // namespace
} // namespace rr
