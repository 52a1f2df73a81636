#pragma once
// Replays: the input of one run as a small text file, and playing it back.
//
// A replay holds what decides a run besides the game itself: the build, the seed, the level
// (or scene), the screen size, and per frame the changes of the primary pointer, the keys, the
// window focus and the frame time. The game is deterministic for a given build, so feeding the
// same input frame by frame ends the run with the same result. Another build may play
// differently, so a replay names its build and another build refuses it.
//
// The file, one record per line ("#" starts a comment line):
//
//   ragdoll-rails replay 1
//   build 0.1.0+1a2b3c4d5e6f
//   seed 7
//   level 1                        (or "levels 1 3", or "scene levels/dev/showcase.json")
//   screen 1080 1920
//   frame-seconds 0.0166666675     the frame time until a "dt" line changes it
//   frames 2710                    how many frames the run lasted
//   120 down 540 860               frame, then what changed before it: the pointer went down
//   121 move 541.5 858             ... moved, "up X Y", "key F5 down", "key F5 up",
//   400 focus 0                    ... the window lost the focus ("focus 1": got it back),
//   401 dt 0.02                    ... the frame time from this frame on
//   end
//
// The save directory is not in the replay: play it back against the profile it was recorded
// with (a fresh --save-dir for both, as the tests do).

#include "platform/core/Math.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr {

struct ReplayEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Focus, FrameTime };
    std::uint64_t frame = 0; // the frame (from 1) whose input it is
    Kind kind = Kind::PointerMove;
    Vec2 position{0};        // pointer events
    KeyCode key = KeyCode::None;
    float value = 0;         // Focus: 1 focused, 0 not; FrameTime: seconds
};

struct Replay {
    static constexpr int kFormat = 1;

    std::string build;
    std::uint64_t seed = 1;
    std::optional<int> level;
    std::optional<std::pair<int, int>> levels;
    std::string scene;
    int screenWidth = 0, screenHeight = 0;
    float frameSeconds = 1.0f / 60.0f;
    std::uint64_t frames = 0;
    std::vector<ReplayEvent> events; // in frame order

    // Reads a replay; false with "FILE: line N: what is wrong" in `error`.
    static bool read(const std::filesystem::path& file, Replay& out, std::string& error);
    static bool parse(const std::string& text, const std::string& name, Replay& out, std::string& error);
    bool write(const std::filesystem::path& file, std::string& error) const;
    std::string text() const;
};

// Records a run's input: call beforeFrame before each frame and afterFrame after it; the
// frame's input is what Input shows after it.
class ReplayRecorder {
public:
    explicit ReplayRecorder(Replay header) : replay_(std::move(header)) {}
    void beforeFrame();
    void afterFrame(float dt);
    Replay& replay() { return replay_; }

private:
    Replay replay_;
    bool held_ = false;
    Vec2 position_{0};
    bool focused_ = true;
    float dt_ = -1;
    std::vector<bool> keys_ = std::vector<bool>(static_cast<std::size_t>(KeyCode::Count), false);
};

// Plays a replay's input back: call before each frame with the frame's number (from 1).
class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}
    // Injects the frame's input and returns its frame time.
    float beforeFrame(std::uint64_t frame);
    const Replay& replay() const { return replay_; }

private:
    Replay replay_;
    std::size_t next_ = 0;
    float dt_ = -1;
};

} // namespace rr
