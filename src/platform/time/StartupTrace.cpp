#include "platform/time/StartupTrace.h"

#include <cstdio>

namespace rr {

void StartupTrace::mark(std::string_view name) {
    const Clock::time_point now = Clock::now();
    stages_.push_back({std::string(name), std::chrono::duration<double, std::milli>(now - last_).count(), false});
    last_ = now;
}

void StartupTrace::detail(std::string_view name, double milliseconds) {
    stages_.push_back({std::string(name), milliseconds, true});
}

double StartupTrace::totalMilliseconds() const { return std::chrono::duration<double, std::milli>(last_ - started_).count(); }

std::string StartupTrace::report() const {
    std::string out;
    char line[160];
    for (const Stage& s : stages_) {
        if (s.detail) std::snprintf(line, sizeof line, "startup:   %-26s (%5.1f ms)\n", s.name.c_str(), s.milliseconds);
        else std::snprintf(line, sizeof line, "startup: %-28s %7.1f ms\n", s.name.c_str(), s.milliseconds);
        out += line;
    }
    std::snprintf(line, sizeof line, "startup: %-28s %7.1f ms\n", "total to the first frame", totalMilliseconds());
    out += line;
    return out;
}

} // namespace rr
