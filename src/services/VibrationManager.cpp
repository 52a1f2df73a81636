/*
 * Sends vibration requests to the platform haptics by two routes. VibrationManager turns a level
 * number into a pattern from its list and honours VibrateEnable; GX_Vibration forwards its
 * arguments directly, logging the timed and patterned calls.
 */
#include "services/VibrationManager.h"

#include "platform/core/Log.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

void VibrationManager::DoVibrate(int id) {
    if (!VibrateEnable) return;
    // Levels outside the list are ignored: with three entries, 0 to 2 play and 3 does nothing. An
    // empty list silences every level.
    if (id < 0 || id >= static_cast<int>(haptic.size())) return;
    Haptics::play(haptic[static_cast<std::size_t>(id)]);
}

void GX_Vibration::Vibrate() { Haptics::vibrate(); }

// Every rope shot asks for a 1 ms buzz, so these traces are debug lines.
void GX_Vibration::Vibrate(std::int64_t milliseconds) {
    log::debug("Vibrate for {} ms!!", milliseconds);
    Haptics::vibrate(milliseconds);
}

void GX_Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    log::debug("Vibrate in {} times!!", repeat);
    Haptics::vibrate(pattern, repeat);
}

void GX_Vibration::Cancel() { Haptics::cancel(); }

RR_REGISTER_ENUM(HapticType, {{"Selection", 0},
                              {"Success", 1},
                              {"Warning", 2},
                              {"Failure", 3},
                              {"LightImpact", 4},
                              {"MediumImpact", 5},
                              {"HeavyImpact", 6},
                              {"RigidImpact", 7},
                              {"SoftImpact", 8},
                              {"None", 9}});

// instance is not level data; awake sets it.
RR_REGISTER_COMPONENT(VibrationManager, t) {
    t.field("haptic", &VibrationManager::haptic);
    t.field("VibrateEnable", &VibrationManager::VibrateEnable);
}

} // namespace rr
