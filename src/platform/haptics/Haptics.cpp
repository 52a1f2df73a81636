/*
 * Turns haptic requests into timed calls to one rumble callback. A named type becomes a list of
 * pulses: the first fires at once and the rest wait in a queue, while a raw off/on pattern runs on
 * its own timer beside it. Both advance only through update, so a missing frame call leaves later
 * pulses unplayed. When the callback is unset or refuses, the request becomes a log line instead.
 */
#include "platform/haptics/Haptics.h"

#include "platform/core/Log.h"
#include "platform/core/StateReset.h"

#include <algorithm>
#include <vector>

namespace rr {

namespace {

struct Pulse {
    // Counted from the start of the previous pulse, not from its end, so it includes that pulse's
    // length.
    float delay; // seconds after the previous pulse
    float low, high;
    std::uint32_t ms;
};

// A raw off/on pattern in progress.
struct RawPattern {
    std::vector<std::int64_t> times; // off, on, off, on, ... (ms)
    int repeat = -1;                 // index to loop back to, or -1
    std::size_t next = 0;            // the entry that starts when `wait` runs out
    float wait = 0;                  // seconds until it does
    bool playing = false;
};

// `wait` is the time left until the front of `queue` fires and means nothing while the queue is
// empty.
struct State {
    std::function<bool(float, float, std::uint32_t)> rumble;
    std::vector<Pulse> queue;
    float wait = 0;
    RawPattern raw;
    Event<HapticType> played;
};
State& state() {
    static State s;
    return s;
}

// Pulses and patterns still due belong to the run that asked for them. The rumble stays: it is
// the window's controller, set and cleared by the presentation.
RR_RESET_ON_NEW_RUNTIME {
    State& s = state();
    s.queue.clear();
    s.wait = 0;
    s.raw = RawPattern{};
}

std::vector<Pulse> pattern(HapticType t) {
    switch (t) {
    case HapticType::Selection: return {{0, 0.15f, 0.3f, 12}};
    case HapticType::LightImpact: return {{0, 0.25f, 0.35f, 20}};
    case HapticType::MediumImpact: return {{0, 0.5f, 0.6f, 35}};
    case HapticType::HeavyImpact: return {{0, 1.0f, 1.0f, 60}};
    case HapticType::RigidImpact: return {{0, 0.2f, 0.9f, 25}};
    case HapticType::SoftImpact: return {{0, 0.6f, 0.2f, 45}};
    case HapticType::Success: return {{0, 0.4f, 0.5f, 30}, {0.1f, 0.7f, 0.8f, 40}};
    case HapticType::Warning: return {{0, 0.7f, 0.6f, 40}, {0.15f, 0.4f, 0.4f, 30}};
    case HapticType::Failure: return {{0, 0.8f, 0.8f, 40}, {0.1f, 0.8f, 0.8f, 40}, {0.1f, 1.0f, 1.0f, 60}};
    case HapticType::None: return {};
    }
    return {};
}

void fire(const Pulse& p) {
    State& s = state();
    if (s.rumble) s.rumble(p.low, p.high, p.ms);
}

} // namespace

std::string_view Haptics::name(HapticType t) {
    switch (t) {
    case HapticType::Selection: return "selection";
    case HapticType::Success: return "success";
    case HapticType::Warning: return "warning";
    case HapticType::Failure: return "failure";
    case HapticType::LightImpact: return "light impact";
    case HapticType::MediumImpact: return "medium impact";
    case HapticType::HeavyImpact: return "heavy impact";
    case HapticType::RigidImpact: return "rigid impact";
    case HapticType::SoftImpact: return "soft impact";
    case HapticType::None: return "none";
    }
    return "none";
}

void Haptics::play(int level) {
    if (level == 0) play(HapticType::LightImpact);
    else if (level == 1) play(HapticType::MediumImpact);
    else if (level == 2) play(HapticType::HeavyImpact);
}

void Haptics::play(HapticType t) {
    if (t == HapticType::None) return;
    State& s = state();
    // Listeners are told before the controller check, so they hear of the type even when nothing
    // can rumble.
    s.played.invoke(t);
    // Without a controller, a phone's pattern becomes a log line.
    if (!s.rumble || !s.rumble(0, 0, 0)) {
        log::debug("haptic: {}", name(t));
        return;
    }
    // From here on the type has at least one pulse. Success fires 30 ms now and queues the 40 ms
    // pulse for 0.1 s later.
    std::vector<Pulse> p = pattern(t);
    fire(p.front());
    // Assigning replaces what an earlier play still had queued, so two named patterns do not mix.
    s.queue.assign(p.begin() + 1, p.end());
    s.wait = s.queue.empty() ? 0 : s.queue.front().delay;
}

namespace {
constexpr float kRawStrength = 0.8f;

void buzz(std::int64_t ms) {
    State& s = state();
    if (ms <= 0) return;
    if (!s.rumble || !s.rumble(kRawStrength, kRawStrength, static_cast<std::uint32_t>(ms)))
        log::debug("vibrate: {} ms", ms);
}

// Starts the pattern entries that are due; on-entries buzz for their length.
void stepRaw(RawPattern& p, float dt) {
    p.wait -= dt;
    while (p.playing && p.wait <= 0) {
        // Checked only once the last entry's time has run out, so patternPlaying stays true during
        // a final buzz. A repeat index outside the list ends the pattern as -1 does.
        if (p.next >= p.times.size()) {
            if (p.repeat < 0 || p.repeat >= static_cast<int>(p.times.size())) {
                p.playing = false;
                return;
            }
            p.next = static_cast<std::size_t>(p.repeat);
        }
        const std::int64_t ms = std::max<std::int64_t>(0, p.times[p.next]);
        // Odd entries are the on-times, by position in the list, so looping back to index 1 starts
        // with a buzz.
        if (p.next % 2 == 1) buzz(ms);
        ++p.next;
        // A pattern of nothing but zeros would loop forever within one frame.
        if (ms == 0 && p.next >= p.times.size() && p.repeat >= 0) {
            bool allZero = true;
            for (std::int64_t t : p.times) allZero = allZero && t <= 0;
            if (allZero) {
                p.playing = false;
                return;
            }
        }
        // Adding to `wait` carries a late frame's overshoot into the next entry, which keeps the
        // rhythm. {0, 100, 50, 200} buzzes at once for 100 ms, then at 0.15 s for 200 ms, and ends
        // at 0.35 s.
        p.wait += static_cast<float>(ms) / 1000.0f;
    }
}
} // namespace

void Haptics::vibrate(std::int64_t ms) { buzz(ms); }

void Haptics::vibrate() { buzz(kDefaultVibrateMs); }

void Haptics::vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    RawPattern& p = state().raw;
    p.times = pattern;
    p.repeat = repeat;
    p.next = 0;
    p.wait = 0;
    p.playing = !pattern.empty();
    // A step of zero time starts the entries due now, so a pattern with a leading 0 buzzes without
    // waiting for update.
    if (p.playing) stepRaw(p, 0);
}

void Haptics::cancel() {
    State& s = state();
    s.raw.playing = false;
    // `wait` can keep its old value: update returns early on an empty queue, and play sets it
    // again.
    s.queue.clear();
    if (!s.rumble || !s.rumble(0, 0, 0)) log::debug("vibrate: cancelled");
}

bool Haptics::patternPlaying() { return state().raw.playing; }

// Pending pulses and the raw pattern are dropped, so what was begun on the old output does not
// carry on with the new one. An empty function disconnects the output.
void Haptics::setRumble(std::function<bool(float, float, std::uint32_t)> rumble) {
    state().rumble = std::move(rumble);
    state().queue.clear();
    state().raw.playing = false;
}

void Haptics::update(float dt) {
    State& s = state();
    if (s.raw.playing) stepRaw(s.raw, dt);
    if (s.queue.empty()) return;
    s.wait -= dt;
    // A long frame may fire several pulses. For Failure, a step of 0.25 s takes `wait` from 0.1 to
    // -0.15, fires the second pulse, adds 0.1 and, at -0.05, fires the third too.
    while (!s.queue.empty() && s.wait <= 0) {
        fire(s.queue.front());
        s.queue.erase(s.queue.begin());
        if (!s.queue.empty()) s.wait += s.queue.front().delay;
    }
}

Event<HapticType>& Haptics::played() { return state().played; }

} // namespace rr
