/*
 * Converts replays between text and Replay, records a live run's input as events, and feeds those
 * events back into Input and Screen. Parsing checks each line as it arrives and then what must
 * hold for the whole file, so the player gets events in frame order and none beyond the last
 * frame. The recorder stores changes only: it compares the state after a frame with the state it
 * remembers, and frames without a change add nothing. The player moves one cursor through the same
 * list, so an event is applied once and the frame time holds until the next change.
 */
#include "app/Replay.h"

#include "platform/window/Screen.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace rr {

namespace {

constexpr const char* kMagic = "ragdoll-rails replay";
// More frames than this is not a replay of a game run (about 19 days at 60 frames a second).
constexpr std::uint64_t kMaxFrames = 100'000'000;

// Key names in KeyCode order, as the file writes them.
constexpr std::array<const char*, static_cast<std::size_t>(KeyCode::Count)> kKeyNames = {
    "None",  "Alpha0",    "Alpha1",     "Alpha2",  "Alpha3",    "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9", "Escape",   "Space",      "Return",  "Backspace", "Tab",    "LeftArrow", "RightArrow", "UpArrow",
    "DownArrow", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

// The index in kKeyNames is the KeyCode value, so a new key needs its name at the same position in
// the table. The search starts at 1: "None" in a file is an unknown key, not KeyCode::None.
std::optional<KeyCode> keyNamed(const std::string& name) {
    for (std::size_t k = 1; k < kKeyNames.size(); ++k)
        if (name == kKeyNames[k]) return static_cast<KeyCode>(k);
    return std::nullopt;
}

// Floats are written with enough digits to read back the same value.
std::string num(float v) {
    // The longest output has a sign, nine digits, a point and an exponent, such as
    // "-1.17549435e-38", which fits with room to spare.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Whole words of one line, read strictly: a value must be all of its word.
class LineReader {
public:
    // Splits on runs of white space, so extra spaces or tabs between words do not matter, and a
    // blank line has size 0. word() does not check its index; callers test size() first.
    LineReader(const std::string& line) {
        std::istringstream in(line);
        for (std::string w; in >> w;) words_.push_back(w);
    }
    std::size_t size() const { return words_.size(); }
    const std::string& word(std::size_t i) const { return words_[i]; }
    // Leaves `out` alone on failure. The sign is refused by hand because std::stoull accepts "-1"
    // and wraps it to a huge value.
    bool integer(std::size_t i, std::uint64_t& out) const {
        if (i >= words_.size() || words_[i].empty() || words_[i][0] == '-' || words_[i][0] == '+') return false;
        try {
            std::size_t used = 0;
            const unsigned long long v = std::stoull(words_[i], &used);
            // std::stoull stops at the first character that is not a digit: "12ab" gives 12 with
            // two characters used out of four, and is refused here. A word without digits, or a
            // number too large for the type, throws and ends in the catch.
            if (used != words_[i].size()) return false;
            out = v;
            return true;
        } catch (...) {
            return false;
        }
    }
    // `lo` must not be negative: cast to unsigned it would become huge and refuse every ordinary
    // value. The range is checked before the cast to int, so the value cannot be cut down to fit.
    bool integer(std::size_t i, int& out, int lo, int hi) const {
        std::uint64_t v = 0;
        if (!integer(i, v) || v < static_cast<std::uint64_t>(lo) || v > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<int>(v);
        return true;
    }
    bool real(std::size_t i, float& out) const {
        if (i >= words_.size()) return false;
        try {
            std::size_t used = 0;
            const float v = std::stof(words_[i], &used);
            // std::stof also reads "nan" and "inf" as numbers, so they are refused here; "1e50" is
            // too large for a float and throws instead.
            if (used != words_[i].size() || !std::isfinite(v)) return false;
            out = v;
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    std::vector<std::string> words_;
};

// One frame's event line: "FRAME down X Y" and the like.
bool parseEvent(const LineReader& r, ReplayEvent& e, std::string& why) {
    // The comma sets `why` and then returns false, and the other failures below use the same form.
    // On failure `e` may be partly filled, so the caller must drop it.
    if (!r.integer(0, e.frame) || e.frame == 0) return why = "an event line starts with its frame number (from 1)", false;
    if (r.size() < 2) return why = "an event needs a kind after its frame", false;
    const std::string& kind = r.word(1);
    if (kind == "down" || kind == "up" || kind == "move") {
        e.kind = kind == "down" ? ReplayEvent::Kind::PointerDown
                 : kind == "up" ? ReplayEvent::Kind::PointerUp
                                : ReplayEvent::Kind::PointerMove;
        if (r.size() != 4 || !r.real(2, e.position.x) || !r.real(3, e.position.y))
            return why = "\"" + kind + "\" needs the pointer's X and Y", false;
        return true;
    }
    if (kind == "key") {
        // The size is tested before any word is fetched. With a wrong count `key` stays empty, and
        // the `!key ||` below then keeps word(3) from being read past the end.
        const auto key = r.size() == 4 ? keyNamed(r.word(2)) : std::nullopt;
        if (!key || (r.word(3) != "down" && r.word(3) != "up"))
            return why = "\"key\" needs a key name and \"down\" or \"up\"", false;
        e.key = *key;
        e.kind = r.word(3) == "down" ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp;
        return true;
    }
    if (kind == "focus") {
        int f = 0;
        if (r.size() != 3 || !r.integer(2, f, 0, 1)) return why = "\"focus\" needs 0 or 1", false;
        e.kind = ReplayEvent::Kind::Focus;
        e.value = static_cast<float>(f);
        return true;
    }
    // A changed frame time may be 0, unlike the one in "frame-seconds", which must be above 0.
    if (kind == "dt") {
        if (r.size() != 3 || !r.real(2, e.value) || e.value < 0 || e.value > 1)
            return why = "\"dt\" needs a frame time in seconds (0 to 1)", false;
        e.kind = ReplayEvent::Kind::FrameTime;
        return true;
    }
    return why = "unknown event \"" + kind + "\"", false;
}

} // namespace

// `out` is reset first, so nothing from an earlier replay survives. When parsing fails it holds
// whatever was read up to that line, and only a true result makes it usable.
bool Replay::parse(const std::string& text, const std::string& name, Replay& out, std::string& error) {
    out = Replay{};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool ended = false, haveBuild = false, haveFrames = false, haveScreen = false;
    auto fail = [&](const std::string& why) {
        error = name + ": line " + std::to_string(number) + ": " + why;
        return false;
    };
    // Only a text without any characters ends here; `number` is set by hand because no line has
    // been counted yet.
    if (!std::getline(in, line)) {
        number = 1;
        return fail("empty file: not a replay");
    }
    ++number;
    if (line != kMagic + std::string(" ") + std::to_string(kFormat)) {
        // The right opening words with another format number get their own message, so an
        // incompatible replay can be told from a file of another kind.
        if (line.rfind(kMagic, 0) == 0) return fail("replay format \"" + line + "\" is not the one this build reads (" + std::to_string(kFormat) + ")");
        return fail("not a replay (it must start with \"" + std::string(kMagic) + " " + std::to_string(kFormat) + "\")");
    }
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const LineReader r(line);
        if (r.size() == 0 || r.word(0)[0] == '#') continue;
        // Checked after the skip above, so blank lines and comments may follow "end" but records
        // may not.
        if (ended) return fail("text after \"end\"");
        const std::string& key = r.word(0);
        // "end" with more words after it does not count as the end: it falls through to the event
        // branch, which refuses it for having no frame number.
        if (key == "end" && r.size() == 1) {
            ended = true;
        } else if (key == "build") {
            if (r.size() != 2) return fail("\"build\" needs the build version");
            out.build = r.word(1);
            haveBuild = true;
        } else if (key == "seed") {
            if (r.size() != 2 || !r.integer(1, out.seed)) return fail("\"seed\" needs a whole number");
        } else if (key == "level") {
            int n = 0;
            if (r.size() != 2 || !r.integer(1, n, 1, 1'000'000)) return fail("\"level\" needs a level number from 1");
            out.level = n;
        } else if (key == "levels") {
            int a = 0, b = 0;
            // `a` has to be read first, since it is the lower bound for `b`: "levels 3 1" fails
            // because 1 is below 3.
            if (r.size() != 3 || !r.integer(1, a, 1, 1'000'000) || !r.integer(2, b, a, 1'000'000))
                return fail("\"levels\" needs A and B with 1 <= A <= B");
            out.levels = std::make_pair(a, b);
        } else if (key == "scene") {
            if (r.size() != 2) return fail("\"scene\" needs a path under assets/ (without spaces)");
            out.scene = r.word(1);
        } else if (key == "screen") {
            if (r.size() != 3 || !r.integer(1, out.screenWidth, 1, 16384) || !r.integer(2, out.screenHeight, 1, 16384))
                return fail("\"screen\" needs a width and a height in pixels");
            haveScreen = true;
        } else if (key == "frame-seconds") {
            if (r.size() != 2 || !r.real(1, out.frameSeconds) || out.frameSeconds <= 0 || out.frameSeconds > 1)
                return fail("\"frame-seconds\" needs a frame time in seconds (above 0, at most 1)");
        } else if (key == "frames") {
            if (r.size() != 2 || !r.integer(1, out.frames) || out.frames > kMaxFrames)
                return fail("\"frames\" needs a whole number of frames");
            // Events may come before this line (or a second "frames" line may shorten the run):
            // none may lie beyond the last frame either way.
            if (!out.events.empty() && out.events.back().frame > out.frames)
                return fail("an event before this line is after the last frame (" + std::to_string(out.frames) + ")");
            haveFrames = true;
        } else {
            // Every line without a known keyword is tried as an event, so a misspelt keyword is
            // reported as a missing frame number.
            ReplayEvent e;
            std::string why;
            if (!parseEvent(r, e, why)) return fail(why);
            // Equal frame numbers are allowed, and their order in the file is kept: a press and a
            // release in one frame must be played in that order.
            if (!out.events.empty() && e.frame < out.events.back().frame) return fail("events must come in frame order");
            if (haveFrames && e.frame > out.frames) return fail("an event after the last frame (" + std::to_string(out.frames) + ")");
            out.events.push_back(e);
        }
    }
    // These checks need the whole file, so their messages carry the number of the last line read.
    // "seed" and "frame-seconds" may be missing and keep the defaults in Replay.
    if (!haveBuild) return fail("no \"build\" line");
    if (!haveFrames) return fail("no \"frames\" line");
    if (!haveScreen) return fail("no \"screen\" line");
    if (!ended) return fail("the replay stops before its \"end\" line (cut short?)");
    // Counts how many of the three are present. None at all is accepted; "level" together with
    // "scene" gives 2 and is refused.
    if (static_cast<int>(out.level.has_value()) + static_cast<int>(out.levels.has_value()) + static_cast<int>(!out.scene.empty()) > 1)
        return fail("a replay plays one of \"level\", \"levels\" or \"scene\"");
    return true;
}

bool Replay::read(const std::filesystem::path& file, Replay& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // An empty file leaves the string empty, and parse then reports it as such.
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), out, error);
}

// "frames" goes out before the events, so parse can check each event against it as it comes.
// `build` and `scene` are written as they are and read back as single words, so neither may
// contain white space, and `build` must not be empty.
std::string Replay::text() const {
    std::string t = std::string(kMagic) + " " + std::to_string(kFormat) + "\n";
    t += "build " + build + "\n";
    t += "seed " + std::to_string(seed) + "\n";
    if (level) t += "level " + std::to_string(*level) + "\n";
    if (levels) t += "levels " + std::to_string(levels->first) + " " + std::to_string(levels->second) + "\n";
    if (!scene.empty()) t += "scene " + scene + "\n";
    t += "screen " + std::to_string(screenWidth) + " " + std::to_string(screenHeight) + "\n";
    t += "frame-seconds " + num(frameSeconds) + "\n";
    t += "frames " + std::to_string(frames) + "\n";
    for (const ReplayEvent& e : events) {
        t += std::to_string(e.frame);
        switch (e.kind) {
        case ReplayEvent::Kind::PointerDown: t += " down " + num(e.position.x) + " " + num(e.position.y); break;
        case ReplayEvent::Kind::PointerUp: t += " up " + num(e.position.x) + " " + num(e.position.y); break;
        case ReplayEvent::Kind::PointerMove: t += " move " + num(e.position.x) + " " + num(e.position.y); break;
        // The name is looked up by the key's value, the reverse of keyNamed.
        case ReplayEvent::Kind::KeyDown: t += std::string(" key ") + kKeyNames[static_cast<std::size_t>(e.key)] + " down"; break;
        case ReplayEvent::Kind::KeyUp: t += std::string(" key ") + kKeyNames[static_cast<std::size_t>(e.key)] + " up"; break;
        case ReplayEvent::Kind::Focus: t += e.value > 0.5f ? " focus 1" : " focus 0"; break;
        case ReplayEvent::Kind::FrameTime: t += " dt " + num(e.value); break;
        }
        t += "\n";
    }
    t += "end\n";
    return t;
}

bool Replay::write(const std::filesystem::path& file, std::string& error) const {
    // Opening truncates the file, so its former content is gone even when writing fails later.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string t = text();
    out << t;
    // Flushed before the test, because an error such as a full disk may show only when the
    // buffered text is written out. A failed open is caught by the same test.
    out.flush();
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

void ReplayRecorder::afterFrame(float dt) {
    // Counts the frame that has just run, so the first is 1 and `frames` is always the length
    // recorded so far.
    const std::uint64_t frame = ++replay_.frames;
    // The returned pointer is good only until the next event is added, as the vector may move its
    // contents; callers fill in the event at once.
    auto add = [&](ReplayEvent::Kind kind) {
        ReplayEvent e;
        e.frame = frame;
        e.kind = kind;
        replay_.events.push_back(e);
        return &replay_.events.back();
    };
    // The first frame time goes into the header and later ones are stored only when they differ:
    // 0.016, 0.016, 0.02 gives "frame-seconds 0.016" and "3 dt 0.02", with num's digits.
    if (frame == 1) replay_.frameSeconds = dt;
    else if (dt != dt_) add(ReplayEvent::Kind::FrameTime)->value = dt;
    dt_ = dt;
    // The pointer as the frame saw it: a press and a release inside one frame are both kept,
    // in the order that leaves the button as it ended.
    const bool held = Input::getMouseButton(0), went = Input::getMouseButtonDown(0), rose = Input::getMouseButtonUp(0);
    const Vec2 at = Input::mousePosition();
    auto pointer = [&](ReplayEvent::Kind kind) { add(kind)->position = at; };
    // If the button is held at the end it was released and pressed again, so up comes before down;
    // otherwise it was a short tap, down before up. Comparing with held_ alone would miss both,
    // since the state before and after is the same.
    if (went && rose) {
        pointer(held ? ReplayEvent::Kind::PointerUp : ReplayEvent::Kind::PointerDown);
        pointer(held ? ReplayEvent::Kind::PointerDown : ReplayEvent::Kind::PointerUp);
    } else if (held != held_) {
        pointer(held ? ReplayEvent::Kind::PointerDown : ReplayEvent::Kind::PointerUp);
    } else if (at != position_) {
        // A move gets an event of its own only when the button did not change, because presses and
        // releases carry the position too.
        pointer(ReplayEvent::Kind::PointerMove);
    }
    held_ = held;
    position_ = at;
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        const bool down = Input::getKey(key), pressed = Input::getKeyDown(key), released = Input::getKeyUp(key);
        auto keyEvent = [&](bool isDown) { add(isDown ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp)->key = key; };
        if (pressed && released) {
            // The opposite of the final state goes first: a key tapped within one frame ends up
            // released, so "down" is written and then "up".
            keyEvent(!down);
            keyEvent(down);
        } else if (down != keys_[static_cast<std::size_t>(k)]) {
            keyEvent(down);
        }
        keys_[static_cast<std::size_t>(k)] = down;
    }
}

void ReplayRecorder::beforeFrame() {
    // The focus changes between frames (the window, --unfocus-at), and the next frame sees it.
    if (Screen::hasFocus() == focused_) return;
    focused_ = Screen::hasFocus();
    ReplayEvent e;
    // afterFrame has not counted the coming frame yet, hence the + 1: a loss of focus after 399
    // frames is written as "400 focus 0". Being added before that frame's other events, it also
    // keeps the list in frame order.
    e.frame = replay_.frames + 1;
    e.kind = ReplayEvent::Kind::Focus;
    e.value = focused_ ? 1.0f : 0.0f;
    replay_.events.push_back(e);
}

float ReplayPlayer::beforeFrame(std::uint64_t frame) {
    // A negative dt_ marks the first call, when the header's frame time is taken over.
    if (dt_ < 0) dt_ = replay_.frameSeconds;
    const auto& events = replay_.events;
    // next_ stays where it stopped, so each call looks only at events not yet handled. Nothing
    // here ends the run at `frames`: later calls inject nothing and return the last frame time.
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
        const ReplayEvent& e = events[next_];
        if (e.frame < frame) continue; // not reached when frames are played in order
        switch (e.kind) {
        case ReplayEvent::Kind::PointerDown: Input::setPointer(true, e.position); break;
        case ReplayEvent::Kind::PointerUp: Input::setPointer(false, e.position); break;
        case ReplayEvent::Kind::PointerMove: Input::movePointer(e.position); break;
        case ReplayEvent::Kind::KeyDown: Input::setKey(e.key, true); break;
        case ReplayEvent::Kind::KeyUp: Input::setKey(e.key, false); break;
        case ReplayEvent::Kind::Focus: Screen::setFocus(e.value > 0.5f); break;
        case ReplayEvent::Kind::FrameTime: dt_ = e.value; break;
        }
    }
    return dt_;
}

} // namespace rr
