#pragma once
// Debug, info, warning and error lines on stderr, with an optional object for context. Debug
// lines (routine traces) are dropped unless the minimum level is lowered.
// Tests install a LogCapture to read the lines back instead of printing them.

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class GameObject;

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace detail {
inline void formatInto(std::ostream& out, std::string_view fmt) { out << fmt; }
template <class T, class... Rest>
void formatInto(std::ostream& out, std::string_view fmt, const T& value, const Rest&... rest) {
    const auto pos = fmt.find("{}");
    if (pos == std::string_view::npos) {
        out << fmt;
        return;
    }
    out << fmt.substr(0, pos) << value;
    formatInto(out, fmt.substr(pos + 2), rest...);
}
} // namespace detail

namespace detail {
// Log lines come with hits and shots in play, so they are formatted into one kept buffer
// instead of a new string each. The view lasts until the next line is formatted.
class LineBuffer final : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) text.push_back(static_cast<char>(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
};
LineBuffer& lineBuffer();
template <class... Args>
std::string_view formatLine(std::string_view fmt, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return fmt;
    } else {
        LineBuffer& buffer = lineBuffer();
        buffer.text.clear();
        std::ostream out(&buffer);
        formatInto(out, fmt, args...);
        return buffer.text;
    }
}
} // namespace detail

// "a {} b {}" with each {} replaced by the next argument (streamed with <<).
template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
    return std::string(detail::formatLine(fmt, args...));
}

namespace log {
void write(LogLevel level, std::string_view text, const GameObject* context = nullptr);
// Lines below this level are not printed (Info by default; the game prints warnings and
// errors unless its command line asks for more, benchmarks errors only). A LogCapture still
// collects every line.
void setMinimumLevel(LogLevel level);
LogLevel minimumLevel();

template <class... Args>
void debug(std::string_view fmt, const Args&... args) { write(LogLevel::Debug, detail::formatLine(fmt, args...)); }
template <class... Args>
void info(std::string_view fmt, const Args&... args) { write(LogLevel::Info, detail::formatLine(fmt, args...)); }
template <class... Args>
void warning(std::string_view fmt, const Args&... args) { write(LogLevel::Warning, detail::formatLine(fmt, args...)); }
template <class... Args>
void error(std::string_view fmt, const Args&... args) { write(LogLevel::Error, detail::formatLine(fmt, args...)); }
// The same, naming the scene object the line is about.
template <class... Args>
void errorOn(const GameObject* context, std::string_view fmt, const Args&... args) {
    write(LogLevel::Error, detail::formatLine(fmt, args...), context);
}
template <class... Args>
void warningOn(const GameObject* context, std::string_view fmt, const Args&... args) {
    write(LogLevel::Warning, detail::formatLine(fmt, args...), context);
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
