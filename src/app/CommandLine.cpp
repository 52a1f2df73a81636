/*
 * Turns the program's arguments into a CommandLine value in one pass. Each option fills its field
 * or adds a line to the errors list, and parsing goes on after a mistake, so one run can report
 * several. Options that the main chain does not know go to parseToolOption, which takes values
 * through the same lambda. Rules about combinations are checked only after the loop, when all the
 * options have been read. Nothing here prints or exits; that is left to the caller.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace rr {

namespace {
// Largest width or height that --window takes; its error text is built from this constant too, so
// the two stay in step.
constexpr int kMaxWindowSide = 16384;

// Succeeds only when the whole text is one number, so "12x" and an empty text fail. Use `out` only
// after a true result: in the integer branch from_chars has already stored 12 by the time the
// trailing "x" makes the call fail.
template <class T>
bool parseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // Plain decimal numbers only: no "inf", "nan" or hexadecimal ("0x10"), which strtod
        // would take.
        double v = 0;
        // from_chars takes no leading plus, so it is dropped here. A lone "+" is then empty, which
        // is why emptiness is tested again before front() is read.
        if (s.front() == '+') s.remove_prefix(1);
        if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '-' || s.front() == '.'))
            return false;
#if defined(__EMSCRIPTEN__)
        // This emscripten's C++ library has no floating-point from_chars: strtod, on the
        // characters of a plain decimal number only.
        if (s.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return false;
        // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
        const std::string text(s);
        char* end = nullptr;
        v = std::strtod(text.c_str(), &end);
        // Stopping early means characters were left over, as in "1-2", where strtod ends at the
        // dash. Overflow comes back as infinity and fails the finite test.
        if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
#else
        // The general format takes both "0.5" and "1e3". For "0x10" it reads the 0 and stops at
        // the x, so the end test below refuses it, while "-inf" gets past the first-character test
        // and is caught by isfinite.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
        if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
#endif
        // Converting a double beyond the target's range is undefined, so 1e39 is refused for a
        // float before the cast. For a double this never triggers, as the value is already known
        // to be finite.
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // A value too large for the type sets ec and fails instead of wrapping. An unsigned type
        // takes no minus sign, so "-1" is refused for --frames and --seed.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}
} // namespace

// The text is kept by hand: an option added to parse or parseToolOption, or a changed default, has
// to be entered here as well.
std::string CommandLine::usage() {
    return "usage: ragdoll-rails [options]\n"
           "  --headless          no window and no audio device; the loop runs as fast as it can\n"
           "  --level N           start at \"Level N\" instead of the saved level\n"
           "  --levels A-B        play levels A to B in a row through the menus, then stop with\n"
           "                      one result line per level and a summary\n"
           "  --scene PATH        load a scene file under assets/ instead of a level\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of simulated time\n"
           "  --seed N            seed of the random generator (default 1)\n"
           "  --save-dir DIR      where the save file lives (default: $RAGDOLL_RAILS_SAVE_DIR,\n"
           "                      else $XDG_DATA_HOME/ragdoll-rails or ~/.local/share/ragdoll-rails)\n"
           "  --screenshot FILE   write the last rendered frame as a PNG\n"
           "  --screenshot-when NAME[+S]\n"
           "                      take it S seconds after an object named NAME first shows\n"
           "  --unfocus-at S      the window loses the focus after S seconds (the game pauses)\n"
           "  --hold X,Y          press play, then hold the primary pointer at screen point X,Y\n"
           "                      (pixels from the bottom-left corner) while the level plays\n"
           "  --window WxH        window size (default 540x960, portrait 9:16)\n"
           "  --bot               let the built-in bot play through the pointer\n"
           "  --bot-idle          press play and never touch the screen again\n"
           "  --bot-touch         like --bot, but it touches the nearest character where it is\n"
           "                      drawn on the screen, as a person does\n"
           "  --ui-walk NAME      tap through the menus first (walks: shop), then let the bot play\n"
           "  --bench             print frame-time figures at exit\n"
           "  --alloc-trace       with --bench: print the call stacks that allocated in the\n"
           "                      frames it counts, most first\n"
           "  --fixed-step        step fixed 60 Hz frames in a window too (headless runs always do)\n"
           "  --verbose, -v       print every line: what ran and the game's traces (sounds,\n"
           "                      vibrations, haptics, bot taps, fades); as --log-level debug\n"
           "  --log-level L       the least level printed: debug, info, warning (default) or\n"
           "                      error\n"
           "  --check-levels      check every level of the build list without playing it; prints\n"
           "                      each problem with its file and object, exits 1 on any\n"
           "  --check FILE        the same for one scene file\n"
           "  --record FILE       write the run's input (pointer and keys per frame) as a replay\n"
           "  --replay FILE       play a replay's input back (its level and seed, not --seed's):\n"
           "                      the run ends as the recorded one did\n"
           "  --debug-overlay     start with the debug overlay shown (F1 toggles it; F5 reloads the\n"
           "                      level from disk; both in the window build)\n"
           "  --bot-skill S       how well --bot plays, 0 to 1 (default 1): lower is slower to\n"
           "                      react, aims worse and switches targets later\n"
           "  --startup-trace     print where the time from start to the first rendered frame\n"
           "                      went, stage by stage (window, shaders, sounds, level, frame)\n"
           "  --help              this text\n";
}

// Returns true when the name is known, even if its value was missing or bad. The error has been
// recorded by then, and returning false would make parse add "unknown option" on top of it.
// `value` is the lambda from parse, so taking a value here also advances the loop there.
template <class TakeValue>
bool CommandLine::parseToolOption(std::string_view a, TakeValue&& value) {
    if (a == "--check-levels") {
        checkLevels = true;
    } else if (a == "--check") {
        // There is no else branch because `value` records the missing value itself.
        if (auto v = value(a)) checkFile = std::string(*v);
    } else if (a == "--record") {
        if (auto v = value(a)) recordFile = std::string(*v);
    } else if (a == "--replay") {
        if (auto v = value(a)) replayFile = std::string(*v);
    } else if (a == "--debug-overlay") {
        debugOverlay = true;
    } else if (a == "--startup-trace") {
        startupTrace = true;
    } else if (a == "--bot-skill") {
        if (auto v = value(a)) {
            float s = 0;
            // Out of range or unreadable, the skill stays as it was and only the error is added.
            if (parseNumber(*v, s) && s >= 0 && s <= 1) botSkill = s;
            else errors.push_back("--bot-skill needs a number from 0 to 1");
        }
    } else {
        return false;
    }
    return true;
}

// Relies on the loop in parse being finished, so that the order of options does not matter. The
// rules are independent and each adds its own line: --replay with both --bot and --level gives two
// errors.
void CommandLine::checkToolOptions() {
    if ((checkLevels || !checkFile.empty()) && (bot || botIdle || botTouch || !replayFile.empty() || !recordFile.empty()))
        errors.push_back("--check-levels and --check play nothing: they exclude --bot, --record and --replay");
    if (checkLevels && !checkFile.empty()) errors.push_back("--check-levels and --check exclude each other");
    // A replay supplies the pointer itself, and each of these options would drive the same
    // pointer.
    if (!replayFile.empty() && (bot || botIdle || botTouch || hold || !uiWalk.empty()))
        errors.push_back("--replay plays the recorded input: it excludes --bot, --bot-idle, --bot-touch, --hold and "
                         "--ui-walk");
    if (!replayFile.empty() && !recordFile.empty()) errors.push_back("--replay and --record exclude each other");
    if (!replayFile.empty() && (level || levels || !scene.empty()))
        errors.push_back("--replay takes the level from the replay: drop --level, --levels and --scene");
    // --bot-idle does not count here: it only presses play, so there is no aim for a skill to
    // change.
    if (botSkill && !bot && !botTouch) errors.push_back("--bot-skill needs --bot or --bot-touch");
}

// Starts at 1 because argv[0] is the program's name. When an option with a checked number is
// repeated, the last good value stays: "--level 3 --level 7" gives 7, while "--level 3 --level x"
// keeps 3 and adds an error.
CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop does
        // not read it as an option. In "--seed --bot" the text "--bot" becomes the seed's value,
        // fails as a number and does not switch the bot on. The view points into argv; text that
        // is kept is copied into a std::string.
        auto value = [&](std::string_view name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                cl.errors.push_back(std::string(name) + " needs a value");
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--bot") {
            cl.bot = true;
        } else if (a == "--bot-idle") {
            cl.botIdle = true;
        } else if (a == "--bot-touch") {
            cl.botTouch = true;
        } else if (a == "--bench") {
            cl.bench = true;
        } else if (a == "--alloc-trace") {
            // The trace covers the frames that the benchmark counts, so it switches the benchmark
            // on by itself.
            cl.bench = true;
            cl.allocTrace = true;
        } else if (a == "--fixed-step") {
            cl.fixedStep = true;
        } else if (a == "--verbose" || a == "-v") {
            // Shares its field with --log-level, so whichever of the two comes later on the line
            // wins.
            cl.logLevel = LogLevel::Debug;
        } else if (a == "--log-level") {
            if (auto v = value(a)) {
                if (*v == "debug") cl.logLevel = LogLevel::Debug;
                else if (*v == "info") cl.logLevel = LogLevel::Info;
                else if (*v == "warning") cl.logLevel = LogLevel::Warning;
                else if (*v == "error") cl.logLevel = LogLevel::Error;
                else cl.errors.push_back("--log-level needs debug, info, warning or error");
            }
        } else if (a == "--frames") {
            if (auto v = value(a)) {
                std::uint64_t n = 0;
                if (parseNumber(*v, n)) cl.frames = n;
                else cl.errors.push_back("--frames needs a whole number");
            }
        } else if (a == "--seconds") {
            if (auto v = value(a)) {
                double s = 0;
                if (parseNumber(*v, s) && s >= 0) cl.seconds = s;
                else cl.errors.push_back("--seconds needs a number of seconds");
            }
        } else if (a == "--level") {
            if (auto v = value(a)) {
                int n = 0;
                if (parseNumber(*v, n) && n >= 1) cl.level = n;
                else cl.errors.push_back("--level needs a level number from 1");
            }
        } else if (a == "--levels") {
            if (auto v = value(a)) {
                // Splits at the first dash: "1-3" gives 1 and 3. A leading dash leaves the first
                // half empty, so "-1-3" is refused. The npos test has to come first, since npos +
                // 1 wraps to 0 and the second half would then be the whole text.
                const auto dash = v->find('-');
                int from = 0, to = 0;
                if (dash != std::string_view::npos && parseNumber(v->substr(0, dash), from) &&
                    parseNumber(v->substr(dash + 1), to) && from >= 1 && to >= from)
                    cl.levels = std::make_pair(from, to);
                else
                    cl.errors.push_back("--levels needs A-B with 1 <= A <= B, for example 1-3");
            }
        } else if (a == "--screenshot-when") {
            if (auto v = value(a)) {
                // Splits at the last plus, and only when a delay of zero or more follows it, so
                // names may contain a plus themselves. "Gun+Box+1.5" waits 1.5 seconds for
                // "Gun+Box", while "Gun+Box" is taken whole as a name.
                const auto plus = v->rfind('+');
                double delay = 0;
                if (plus != std::string_view::npos && parseNumber(v->substr(plus + 1), delay) && delay >= 0) {
                    cl.screenshotWhen = std::string(v->substr(0, plus));
                    cl.screenshotDelay = delay;
                } else {
                    cl.screenshotWhen = std::string(*v);
                }
                // Catches an empty value as well as "+2", which has a delay but no name in front
                // of it.
                if (cl.screenshotWhen.empty()) cl.errors.push_back("--screenshot-when needs an object name");
            }
        } else if (a == "--unfocus-at") {
            if (auto v = value(a)) {
                double s = 0;
                if (parseNumber(*v, s) && s >= 0) cl.unfocusAt = s;
                else cl.errors.push_back("--unfocus-at needs a number of seconds");
            }
        } else if (a == "--seed") {
            if (auto v = value(a)) {
                std::uint64_t n = 0;
                if (parseNumber(*v, n)) cl.seed = n;
                else cl.errors.push_back("--seed needs a whole number");
            }
        } else if (a == "--scene" || a == "--save-dir" || a == "--screenshot") {
            // An empty value would silently mean something else (the default save directory,
            // the saved level), so it is refused.
            if (auto v = value(a)) {
                if (v->empty()) cl.errors.push_back(std::string(a) + " needs a non-empty value");
                else if (a == "--scene") cl.scene = std::string(*v);
                else if (a == "--save-dir") cl.saveDir = std::string(*v);
                else cl.screenshot = std::string(*v);
            }
        } else if (a == "--ui-walk") {
            // The walk's name is stored unchecked; this parser does not know which walks exist.
            if (auto v = value(a)) cl.uiWalk = std::string(*v);
        } else if (a == "--hold") {
            if (auto v = value(a)) {
                // "270,480" gives x 270 and y 480. Both halves must be numbers, but they are not
                // compared with the window's size, which a later option may still change.
                const auto comma = v->find(',');
                float x = 0, y = 0;
                if (comma != std::string_view::npos && parseNumber(v->substr(0, comma), x) &&
                    parseNumber(v->substr(comma + 1), y))
                    cl.hold = std::make_pair(x, y);
                else
                    cl.errors.push_back("--hold needs X,Y");
            }
        } else if (a == "--window") {
            if (auto v = value(a)) {
                // Only a lower-case x separates the sides. Both are parsed before their range is
                // tested, so "0x960" and "20000x100" fail with the same message as "wide".
                const auto x = v->find('x');
                int w = 0, h = 0;
                if (x != std::string_view::npos && parseNumber(v->substr(0, x), w) && parseNumber(v->substr(x + 1), h) && w > 0 &&
                    h > 0 && w <= kMaxWindowSide && h <= kMaxWindowSide)
                    cl.window = std::make_pair(w, h);
                else
                    cl.errors.push_back("--window needs WxH from 1x1 to " + std::to_string(kMaxWindowSide) + "x" +
                                        std::to_string(kMaxWindowSide) + ", for example 1280x720");
            }
        } else if (!cl.parseToolOption(a, value)) {
            cl.errors.push_back("unknown option " + std::string(a));
        }
    }
    cl.checkToolOptions();
    // Adding the flags as 0 or 1 counts the chosen ways to play: one or none passes, two or more
    // is an error.
    if (int(cl.bot) + int(cl.botIdle) + int(cl.botTouch) + int(cl.hold.has_value()) > 1)
        cl.errors.push_back("--bot, --bot-idle, --bot-touch and --hold exclude each other");
    if (cl.level && cl.levels) cl.errors.push_back("--level and --levels exclude each other");
    // --screenshot-when sets only the moment; without --screenshot there is no file to write.
    if (!cl.screenshotWhen.empty() && cl.screenshot.empty()) cl.errors.push_back("--screenshot-when needs --screenshot FILE");
    // Returned even when errors were found, with the fields that did parse filled in, so the
    // caller has to look at `errors` before acting on the rest.
    return cl;
}

} // namespace rr
