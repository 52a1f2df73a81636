#pragma once
// Where sound goes. The audio system keeps every source's play state itself (so play state and
// clip lengths are exact everywhere); a device only makes it audible. The silent device is used
// headless and when no output opens; OpenAL Soft drives real output.

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

#include <memory>

namespace rr {

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    Vec3 position{0};
    float spatialBlend = 0; // 0 flat, 1 fully 3D
    float minDistance = 1;
    float maxDistance = 500;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // A voice plays one clip at a time for one source.
    virtual int createVoice() = 0;
    virtual void destroyVoice(int voice) = 0;
    virtual void start(int voice, const AudioClipRef& clip, float offsetSeconds, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setParams(int voice, const VoiceParams& params) = 0;
    // Fire and forget (one-shots).
    virtual void playOneShot(const AudioClipRef& clip, const VoiceParams& params) = 0;
    virtual void setListener(const Vec3& position, const Quat& rotation, float volume, bool paused) = 0;
};

class SilentAudioDevice final : public AudioDevice {
public:
    const char* name() const override { return "silent"; }
    int createVoice() override { return ++next_; }
    void destroyVoice(int) override {}
    void start(int, const AudioClipRef&, float, bool) override {}
    void stop(int) override {}
    void setParams(int, const VoiceParams&) override {}
    void playOneShot(const AudioClipRef&, const VoiceParams&) override {}
    void setListener(const Vec3&, const Quat&, float, bool) override {}

private:
    int next_ = 0;
};

// OpenAL Soft output, or nullptr (with `error`) when no device opens.
std::unique_ptr<AudioDevice> createOpenAlDevice(std::string& error);

} // namespace rr
