/*
 * Sends each line either to the innermost LogCapture or to stderr. The capture is tested before
 * the minimum level, so it also receives lines that would not be printed. Captures link through
 * previous_ and must end in the reverse order of their creation.
 */
#include "platform/core/Log.h"

#include "platform/core/GameObject.h"

#include <cstdio>

namespace rr {

namespace {
LogCapture* g_capture = nullptr;
LogLevel g_minimum = LogLevel::Info;

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

void log::setMinimumLevel(LogLevel level) { g_minimum = level; }
LogLevel log::minimumLevel() { return g_minimum; }

// One buffer, built on first use, serves all formatted lines.
detail::LineBuffer& detail::lineBuffer() {
    static LineBuffer buffer;
    return buffer;
}

void log::write(LogLevel level, std::string_view text, const GameObject* context) {
    if (g_capture) {
        // Copied because the text may be a view into the shared line buffer, which the next
        // formatted line overwrites.
        std::string line(text);
        if (context) line += " (object \"" + context->name + "\")";
        g_capture->lines_.push_back({level, std::move(line)});
        return;
    }
    if (level < g_minimum) return;
    if (context)
        std::fprintf(stderr, "%s: %.*s (object \"%s\")\n", prefix(level), int(text.size()), text.data(), context->name.c_str());
    else
        std::fprintf(stderr, "%s: %.*s\n", prefix(level), int(text.size()), text.data());
}

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::contains(std::string_view needle, LogLevel level) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(needle) != std::string::npos) return true;
    return false;
}

bool LogCapture::contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences: a line holding the needle twice adds one.
int LogCapture::count(std::string_view needle) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

} // namespace rr
