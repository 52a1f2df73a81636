// Replays: the file's strict reading (every fault named by file and line), and input recorded
// frame by frame coming back the same through the file.

#include "support/RuntimeFixture.h"

#include "app/Replay.h"
#include "platform/input/Input.h"
#include "platform/window/Screen.h"

#include <gmock/gmock.h>

#include <functional>

namespace rr::test {
namespace {

using ::testing::HasSubstr;

const std::string kHeader = "ragdoll-rails replay 1\nbuild 0.1.0+abc\nseed 7\nlevel 2\nscreen 1080 1920\n"
                            "frame-seconds 0.0166666675\nframes 50\n";

TEST(ReplayFileTest, ASoundReplayReadsBack) {
    Replay r;
    std::string error;
    // The comment line adds no event, so the four events are the down, the key, the focus change
    // and the dt.
    ASSERT_TRUE(Replay::parse(kHeader + "# a comment\n3 down 10.5 20\n4 key F5 down\n9 focus 0\n9 dt 0.02\nend\n", "r.txt", r, error))
        << error;
    EXPECT_EQ(r.build, "0.1.0+abc");
    EXPECT_EQ(r.seed, 7u);
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.frames, 50u);
    ASSERT_EQ(r.events.size(), 4u);
    EXPECT_EQ(r.events[0].kind, ReplayEvent::Kind::PointerDown);
    EXPECT_EQ(r.events[0].position, Vec2(10.5f, 20));
    EXPECT_EQ(r.events[1].key, KeyCode::F5);
    EXPECT_EQ(r.events[3].value, 0.02f);
    // The written form is compared with its own second writing, not with the input, which holds a
    // comment line.
    Replay again;
    ASSERT_TRUE(Replay::parse(r.text(), "again.txt", again, error)) << error;
    EXPECT_EQ(again.text(), r.text());
}

TEST(ReplayFileTest, AMalformedReplayNamesTheFileAndTheLine) {
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "r.txt: line 1: empty file"},
        {"a shopping list\n", "r.txt: line 1: not a replay"},
        {"ragdoll-rails replay 7\n", "r.txt: line 1: replay format"},
        {kHeader + "3 down 10\nend\n", "r.txt: line 8: \"down\" needs the pointer's X and Y"},
        {kHeader + "3 down ten 20\nend\n", "r.txt: line 8: \"down\" needs"},
        {kHeader + "3 key Hyper down\nend\n", "r.txt: line 8: \"key\" needs a key name"},
        {kHeader + "3 jump\nend\n", "r.txt: line 8: unknown event \"jump\""},
        {kHeader + "5 up 1 1\n3 down 1 1\nend\n", "r.txt: line 9: events must come in frame order"},
        {kHeader + "51 up 1 1\nend\n", "r.txt: line 8: an event after the last frame"},
        // The frame count after the events, or given again shorter, still bounds them.
        {"ragdoll-rails replay 1\nbuild x\nscreen 1 1\n100 down 1 1\nframes 5\nend\n",
         "r.txt: line 5: an event before this line is after the last frame (5)"},
        {kHeader + "40 up 1 1\nframes 30\nend\n", "r.txt: line 9: an event before this line is after the last frame (30)"},
        {kHeader + "0 up 1 1\nend\n", "r.txt: line 8: an event line starts with its frame number"},
        {kHeader + "3 dt -1\nend\n", "r.txt: line 8: \"dt\" needs"},
        {kHeader + "3 up 1 1\n", "r.txt: line 8: the replay stops before its \"end\" line"},
        {kHeader + "end\n3 up 1 1\n", "r.txt: line 9: text after \"end\""},
        {"ragdoll-rails replay 1\nseed 7\nscreen 1 1\nframes 3\nend\n", "r.txt: line 5: no \"build\" line"},
        {"ragdoll-rails replay 1\nbuild x\nseed -3\n", "r.txt: line 3: \"seed\" needs a whole number"},
        {kHeader + "scene levels/dev/showcase.json\nend\n", "a replay plays one of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Replay r;
        std::string error;
        EXPECT_FALSE(Replay::parse(c.text, "r.txt", r, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

TEST(ReplayFileTest, AMissingFileIsNamed) {
    Replay r;
    std::string error;
    EXPECT_FALSE(Replay::read("/nonexistent/run.replay", r, error));
    EXPECT_THAT(error, HasSubstr("/nonexistent/run.replay: cannot be read"));
}

// What the game sees of the input in one frame.
struct FrameInput {
    // The first is the button's held state; the other two are its press and release edges.
    bool held, went, rose;
    Vec2 at;
    bool f5, f5Down, f5Up, focused;
    bool operator==(const FrameInput&) const = default;
};
FrameInput seen() {
    // Values are matched to fields by position, and swapped bools would still compile, so keep
    // this order the same as in the struct.
    return {Input::getMouseButton(0), Input::getMouseButtonDown(0), Input::getMouseButtonUp(0), Input::mousePosition(),
            Input::getKey(KeyCode::F5),  Input::getKeyDown(KeyCode::F5),  Input::getKeyUp(KeyCode::F5),  Screen::hasFocus()};
}

class ReplayInputTest : public RuntimeFixture {};

TEST_F(ReplayInputTest, RecordedInputComesBackFrameByFrame) {
    // A player's input, including a press and release inside one frame (a quick tap) and a key
    // tapped inside one frame.
    const std::function<void(int)> play = [](int frame) {
        switch (frame) {
        case 2: Input::setPointer(true, {100, 200}); break;
        case 3: Input::movePointer({110, 205}); break;
        case 5: Input::setPointer(false, {110, 205}); break;
        case 7:
            // Both calls come before the same tick, so polling the held state alone could miss the
            // tap.
            Input::setPointer(true, {300, 400});
            Input::setPointer(false, {300, 400});
            break;
        case 8: Input::setKey(KeyCode::F5, true); break;
        case 10: Input::setKey(KeyCode::F5, false); break;
        case 11:
            Input::setKey(KeyCode::F5, true);
            Input::setKey(KeyCode::F5, false);
            break;
        case 12: Screen::setFocus(false); break;
        case 14: Screen::setFocus(true); break;
        default: break;
        }
    };
    const float dts[] = {kFrame, kFrame, 0.02f, 0.02f, kFrame};
    // Integer division picks the entry: frames 1 to 7 last kFrame, 8 to 15 last 0.02, and 16 to 18
    // last kFrame again. The frame length thus changes twice during the run.
    auto dtOf = [&](int frame) { return dts[std::min(frame / 4, 4)]; };
    constexpr int kFrames = 18;

    ReplayRecorder recorder(Replay{});
    std::vector<FrameInput> recorded;
    // Frames count from 1, as in the file, where an event on frame 0 is refused.
    for (int f = 1; f <= kFrames; ++f) {
        play(f);
        // The recorder brackets the tick: the frame's input is already set here, and afterFrame
        // gets the same length the tick used.
        recorder.beforeFrame();
        runtime->tick(dtOf(f));
        recorder.afterFrame(dtOf(f));
        recorded.push_back(seen());
    }
    Replay& r = recorder.replay();
    // The recorder began with a default Replay, so the build name is filled in before writing;
    // parse refuses a file without one.
    r.build = "test";
    r.screenWidth = 1080;
    r.screenHeight = 1920;
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::parse(r.text(), "test.replay", back, error)) << error;
    // The last input change is on frame 14, yet the quiet frames after it count too.
    EXPECT_EQ(back.frames, static_cast<std::uint64_t>(kFrames));

    // The old runtime is destroyed before the new one is built, so the two never exist together.
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    ReplayPlayer player(back);
    for (int f = 1; f <= kFrames; ++f) {
        // The player takes the place of play() here and also supplies the frame length, which must
        // come back from the text exactly equal.
        const float dt = player.beforeFrame(static_cast<std::uint64_t>(f));
        EXPECT_EQ(dt, dtOf(f)) << "frame " << f;
        runtime->tick(dt);
        // The recording starts at index 0 for frame 1, hence the minus one.
        EXPECT_EQ(seen(), recorded[static_cast<std::size_t>(f - 1)]) << "frame " << f;
    }
}

} // namespace
} // namespace rr::test
