#pragma once
// Vibration: named haptic patterns (the three game levels map to light, medium and heavy
// impacts) and the raw "vibrate for N ms". Patterns rumble a game controller when one is
// present; otherwise they are written to the log, so headless runs show what a phone would feel.

#include "platform/core/Event.h"

#include <cstdint>
#include <functional>
#include <string_view>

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
    static std::string_view name(HapticType type);

    // The rumble output: (low, high, milliseconds) -> true when a controller took it; a call
    // with zero length only asks whether one is there. The presentation layer connects the
    // window back-end's controller; unset means none.
    static void setRumble(std::function<bool(float, float, std::uint32_t)> rumble);
    // Steps multi-pulse patterns (called once a frame with real seconds).
    static void update(float dt);

    // Raised for every pattern played (whatever the output), for the game's own checks.
    static Event<HapticType>& played();
};

} // namespace rr
