#pragma once
// Where the time from process start to the first rendered frame goes, stage by stage. The
// application starts the clock as main() begins and closes a stage at each step of its start-up;
// `--startup-trace` prints the stages once the first frame is shown. Wall-clock only: nothing
// the game simulates reads it, so runs stay reproducible.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class StartupTrace {
public:
    using Clock = std::chrono::steady_clock;

    struct Stage {
        std::string name;
        double milliseconds = 0;
        bool detail = false; // a figure beside the stages (see detail())
    };

    StartupTrace() : started_(Clock::now()), last_(started_) {}
    explicit StartupTrace(Clock::time_point started) : started_(started), last_(started) {}

    // Closes the stage that ran since the previous mark (or since the start) under `name`.
    void mark(std::string_view name);
    // A figure beside the stages (a part of one, or work done on another thread meanwhile):
    // printed in brackets where it was added, not added to the total.
    void detail(std::string_view name, double milliseconds);
    // Milliseconds from the start to the last mark.
    double totalMilliseconds() const;
    const std::vector<Stage>& stages() const { return stages_; }
    // One line per stage, then the total: "startup: shaders 41.2 ms".
    std::string report() const;

private:
    Clock::time_point started_;
    Clock::time_point last_;
    std::vector<Stage> stages_;
};

} // namespace rr
