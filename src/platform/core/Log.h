#pragma once
// Info, warning and error lines on stderr, with an optional object for context.
// Tests install a LogCapture to read the lines back instead of printing them.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class GameObject;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace detail {
inline void formatInto(std::ostringstream& out, std::string_view fmt) { out << fmt; }
template <class T, class... Rest>
void formatInto(std::ostringstream& out, std::string_view fmt, const T& value, const Rest&... rest) {
    const auto pos = fmt.find("{}");
    if (pos == std::string_view::npos) {
        out << fmt;
        return;
    }
    out << fmt.substr(0, pos) << value;
    formatInto(out, fmt.substr(pos + 2), rest...);
}
} // namespace detail

// "a {} b {}" with each {} replaced by the next argument (streamed with <<).
template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
    std::ostringstream out;
    detail::formatInto(out, fmt, args...);
    return out.str();
}

namespace log {
void write(LogLevel level, std::string_view text, const GameObject* context = nullptr);
// Lines below this level are dropped (the headless game keeps Info; benchmarks raise it).
void setMinimumLevel(LogLevel level);

template <class... Args>
void info(std::string_view fmt, const Args&... args) { write(LogLevel::Info, format(fmt, args...)); }
template <class... Args>
void warning(std::string_view fmt, const Args&... args) { write(LogLevel::Warning, format(fmt, args...)); }
template <class... Args>
void error(std::string_view fmt, const Args&... args) { write(LogLevel::Error, format(fmt, args...)); }
// The same, naming the scene object the line is about.
template <class... Args>
void errorOn(const GameObject* context, std::string_view fmt, const Args&... args) {
    write(LogLevel::Error, format(fmt, args...), context);
}
template <class... Args>
void warningOn(const GameObject* context, std::string_view fmt, const Args&... args) {
    write(LogLevel::Warning, format(fmt, args...), context);
}
} // namespace log

// While alive, log lines are collected here instead of going to stderr. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // True when some line of the level contains `needle`.
    bool contains(std::string_view needle, LogLevel level) const;
    bool contains(std::string_view needle) const;
    int count(std::string_view needle) const;
    void clear() { lines_.clear(); }

private:
    friend void log::write(LogLevel, std::string_view, const GameObject*);
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

} // namespace rr
