#pragma once
// Where the time from process start to the first rendered frame goes, stage by stage. The
// application starts the clock as main() begins and closes a stage at each step of its start-up;
// `--startup-trace` prints the stages once the first frame is shown, each with the time the
// main thread spent on a core in it: on a loaded machine the difference is time spent waiting
// for one (or for the driver's threads). Wall-clock only: nothing the game simulates reads it,
// so runs stay reproducible.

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
        double cpuMilliseconds = 0; // the main thread's time on a core in it (0 for a detail)
        bool detail = false;        // a figure beside the stages (see detail())
    };

    StartupTrace() : StartupTrace(Clock::now()) {}
    explicit StartupTrace(Clock::time_point started);

    // The calling thread's time on a core so far, in milliseconds (0 where it cannot be read).
    static double threadCpuMilliseconds();

    // Closes the stage that ran since the previous mark (or since the start) under `name`.
    void mark(std::string_view name);
    // A figure beside the stages (a part of one, or work done on another thread meanwhile):
    // printed in brackets where it was added, not added to the total.
    void detail(std::string_view name, double milliseconds);
    // Milliseconds from the start to the last mark.
    double totalMilliseconds() const;
    const std::vector<Stage>& stages() const { return stages_; }
    // Main-thread time on a core from the start to the last mark.
    double totalCpuMilliseconds() const;
    // One line per stage, then the total: "startup: shaders 41.2 ms (on a core 30.1 ms)".
    std::string report() const;

private:
    Clock::time_point started_;
    Clock::time_point last_;
    double startedCpu_ = 0, lastCpu_ = 0;
    std::vector<Stage> stages_;
};

} // namespace rr
