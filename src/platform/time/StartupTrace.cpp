/*
 * Records wall time and thread CPU time between successive marks and formats them as a table. Each
 * mark measures from the one before, so the stages add up to the totals, while detail figures stay
 * outside them. Marks belong on the thread that built the object, since the CPU clock is the
 * calling thread's.
 */
#include "platform/time/StartupTrace.h"

#include <cstdio>
#include <ctime>

namespace rr {

// CPU time counts from construction even when `started` is earlier.
StartupTrace::StartupTrace(Clock::time_point started)
    : started_(started), last_(started), startedCpu_(threadCpuMilliseconds()), lastCpu_(startedCpu_) {}

double StartupTrace::threadCpuMilliseconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec t{};
    // A failed read falls through to 0, as do builds without this clock.
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
#endif
    return 0;
}

void StartupTrace::mark(std::string_view name) {
    const Clock::time_point now = Clock::now();
    const double cpu = threadCpuMilliseconds();
    stages_.push_back({std::string(name), std::chrono::duration<double, std::milli>(now - last_).count(), cpu - lastCpu_, false});
    last_ = now;
    lastCpu_ = cpu;
}

void StartupTrace::detail(std::string_view name, double milliseconds) {
    stages_.push_back({std::string(name), milliseconds, 0, true});
}

double StartupTrace::totalMilliseconds() const { return std::chrono::duration<double, std::milli>(last_ - started_).count(); }

double StartupTrace::totalCpuMilliseconds() const { return lastCpu_ - startedCpu_; }

std::string StartupTrace::report() const {
    std::string out;
    char line[160];
    for (const Stage& s : stages_) {
        // Two extra spaces and a name width of 26 match the 28 of a stage.
        if (s.detail) std::snprintf(line, sizeof line, "startup:   %-26s (%5.1f ms)\n", s.name.c_str(), s.milliseconds);
        else
            std::snprintf(line, sizeof line, "startup: %-28s %7.1f ms   (on a core %6.1f ms)\n", s.name.c_str(), s.milliseconds,
                          s.cpuMilliseconds);
        out += line;
    }
    std::snprintf(line, sizeof line, "startup: %-28s %7.1f ms   (on a core %6.1f ms)\n", "total to the first frame",
                  totalMilliseconds(), totalCpuMilliseconds());
    out += line;
    return out;
}

} // namespace rr
