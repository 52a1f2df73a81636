#pragma once
// A sound: mono samples at a sample rate. The game's clips are synthesized at start-up by name
// (SoundSynth), so there are no binary sound assets; Resources::load<AudioClip>(name) and scene
// fields naming a clip both go through that table.

#include "platform/scenefile/Codec.h"

#include <memory>
#include <string>
#include <vector>

namespace rr {

class AudioClip {
public:
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples; // -1..1
    // Length in seconds.
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f; }
    // Bumped when samples change, so a device re-uploads them.
    std::uint32_t version = 1;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

template <>
struct FieldCodec<AudioClipRef> {
    static bool read(AudioClipRef& out, const Json& j, LoadContext& ctx);
};

} // namespace rr
