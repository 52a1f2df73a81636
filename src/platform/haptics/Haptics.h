#pragma once
// Vibration: named haptic patterns (the three game levels map to light, medium and heavy
// impacts) and the raw "vibrate for N ms". Patterns rumble a game controller when one is
// present; otherwise they are written to the log, so headless runs show what a phone would feel.

#include "platform/core/Event.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace rr {

enum class HapticType {
    Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact, None
};

class Haptics {
public:
    // Level 0 light, 1 medium, 2 strong; other levels do nothing.
    static void play(int level);
    static void play(HapticType type);
    static void vibrate(std::int64_t milliseconds);
    // The device's own default buzz (kDefaultVibrateMs).
    static void vibrate();
    // A raw pattern: alternating off and on times in milliseconds, starting with an off time.
    // `repeat` is the index to loop back to after the last entry, or -1 to play it once.
    static void vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    // Stops a vibration or pattern in progress.
    static void cancel();
    // Whether a raw pattern is still playing (a looping one plays until cancel()).
    static bool patternPlaying();
    static constexpr std::int64_t kDefaultVibrateMs = 400;
    static std::string_view name(HapticType type);

    // The rumble output: (low, high, milliseconds) -> true when a controller took it; a call
    // with zero length and strength only asks whether one is there (and stops what it plays). The presentation layer connects the
    // window back-end's controller; unset means none.
    static void setRumble(std::function<bool(float, float, std::uint32_t)> rumble);
    // Steps multi-pulse and raw patterns (called once a frame with real seconds).
    static void update(float dt);

    // Raised for every pattern played (whatever the output), for the game's own checks.
    static Event<HapticType>& played();
};

} // namespace rr
