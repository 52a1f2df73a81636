#pragma once
// The game's command line.

#include "platform/core/Log.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace rr {

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<std::uint64_t> frames;  // stop after this many frames
    std::optional<double> seconds;        // stop after this much simulated time
    std::optional<int> level;             // start at "Level N" (not at the saved level)
    std::optional<std::pair<int, int>> levels; // play levels A to B in a row, then stop
    std::string scene;                    // a scene file under assets/ instead of a level
    std::uint64_t seed = 1;
    std::string saveDir;
    std::string screenshot;               // PNG of the last rendered frame
    // Take the screenshot (and stop) this long after an object of that name first shows.
    std::string screenshotWhen;
    double screenshotDelay = 0;
    std::optional<double> unfocusAt;      // the window loses the focus at this simulated time
    std::optional<std::pair<float, float>> hold; // hold the pointer at this screen point
    std::optional<std::pair<int, int>> window;   // window size in points (default 540 x 960)
    bool bot = false;
    bool botIdle = false;
    std::string uiWalk;                   // a scripted walk through the menus before the bot plays
    bool botTouch = false;                // the bot touches what it sees, as a person does
    bool bench = false;
    bool allocTrace = false;              // with --bench: print where steady frames allocate
    bool fixedStep = false;               // windowed runs step fixed 60 Hz frames, not real time
    // Lines below this level are not printed: by default warnings, errors and the result lines
    // only; --verbose (--log-level debug) adds the game's traces (sounds, vibrations, haptics,
    // bot taps, fades), --log-level info only what ran.
    LogLevel logLevel = LogLevel::Warning;

    // --- Tools around the levels ---
    bool checkLevels = false;             // check every level of the build list, play nothing
    std::string checkFile;                // check this one scene file, play nothing
    std::string recordFile;               // write the run's input here as a replay
    std::string replayFile;               // play this replay's input back instead of a player
    std::optional<float> botSkill;        // 0 ... 1: how well the bot plays (1: as well as it can)
    bool debugOverlay = false;            // the window build starts with the debug overlay (F1) shown
    bool startupTrace = false;            // print the start-up stages once the first frame shows

    std::vector<std::string> errors;

    static CommandLine parse(int argc, const char* const* argv);
    static std::string usage();

private:
    // The tools' options; false when `a` is not one of them. `value` takes the option's value.
    template <class TakeValue>
    bool parseToolOption(std::string_view a, TakeValue&& value);
    void checkToolOptions();
};

} // namespace rr
