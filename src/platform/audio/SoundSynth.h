#pragma once
// The sound generator: one preset per sound the game plays (shots, hits, doors, coins, menu
// blips, fanfares, voices, explosions, ...), rendered into clips on first request and cached.

#include "platform/audio/AudioClip.h"
#include "platform/core/Parallel.h"

#include <string_view>
#include <vector>

namespace rr {

class SoundSynth {
public:
    // The clip of that preset name, or nullptr when there is no such preset.
    static AudioClipRef clip(std::string_view name);
    static bool hasPreset(std::string_view name);
    static std::vector<std::string> presetNames();
    // Renders every preset now, over the machine's cores (the first clip() of a run does this
    // too: the first level asks for nearly all of them).
    static void warmUp();
    // The same on a thread of its own; the first clip() waits for it. The window build starts
    // it first thing, so the sounds are made while the window and the level load.
    static void warmUpInBackground();
    // The background warm-up's figures (nothing ran when it was never started).
    static const BackgroundTask& warmUpTask();
};

} // namespace rr
