#pragma once
// Vibration levels (0 light, 1 medium, 2 strong) played as haptic patterns, respecting the
// player's setting; and GX_Vibration, the raw "vibrate for N ms" call.

#include "platform/core/Component.h"
#include "platform/haptics/Haptics.h"

#include <cstdint>
#include <vector>

namespace rr {

class VibrationManager : public Component {
public:
    static inline Ref<VibrationManager> instance;

    std::vector<HapticType> haptic; // entry i is played for level i (level data)
    bool VibrateEnable = true;

    void awake() override { instance = this; }
    void DoVibrate(int id);
    // Vibrate through the level's manager; a level without one does nothing.
    static void DoVibrateOnLevel(int level) {
        if (VibrationManager* v = instance.get()) v->DoVibrate(level);
    }
};

// The device vibrator, reached directly (no setting is consulted).
class GX_Vibration {
public:
    static void Vibrate();
    static void Vibrate(std::int64_t milliseconds);
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static void Cancel();
    static bool HasVibrator() { return true; }
    static bool isAndroid() { return true; }
};

} // namespace rr
