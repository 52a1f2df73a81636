// Real audio output through OpenAL Soft: one AL source per audio source, a small pool of
// sources for one-shots, and clips uploaded as 16-bit buffers on first play.

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace rr {

namespace {

// Our world is left-handed (x right, y up, z forward); OpenAL's is right-handed.
void toAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenAlDevice final : public AudioDevice {
public:
    bool open(std::string& error) {
        device_ = alcOpenDevice(nullptr);
        if (!device_) {
            error = "no audio output device";
            return false;
        }
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            error = "OpenAL could not create a context";
            return false;
        }
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alGenSources(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
        return alGetError() == AL_NO_ERROR;
    }

    ~OpenAlDevice() override {
        if (context_) {
            for (auto& [id, src] : voices_) alDeleteSources(1, &src);
            alDeleteSources(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
            for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    const char* name() const override { return "OpenAL"; }

    int createVoice() override {
        ALuint src = 0;
        alGenSources(1, &src);
        const int id = ++next_;
        voices_[id] = src;
        return id;
    }
    void destroyVoice(int voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        pausedVoices_.erase(std::remove(pausedVoices_.begin(), pausedVoices_.end(), it->second), pausedVoices_.end());
        voices_.erase(it);
    }
    void start(int voice, const AudioClipRef& clip, float offset, bool loop) override {
        const ALuint src = source(voice);
        if (!src || !clip) return;
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer(clip)));
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(src, AL_SEC_OFFSET, offset);
        if (!listenerPaused_) alSourcePlay(src);
        else pausedVoices_.push_back(src);
    }
    void stop(int voice) override {
        if (const ALuint src = source(voice)) alSourceStop(src);
    }
    void setParams(int voice, const VoiceParams& p) override {
        if (const ALuint src = source(voice)) apply(src, p);
    }
    void playOneShot(const AudioClipRef& clip, const VoiceParams& p) override {
        if (!clip || listenerPaused_) return;
        const ALuint src = oneShots_[nextOneShot_++ % oneShots_.size()];
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer(clip)));
        alSourcei(src, AL_LOOPING, AL_FALSE);
        apply(src, p);
        alSourcePlay(src);
    }
    void setListener(const Vec3& position, const Quat& rotation, float volume, bool paused) override {
        ALfloat pos[3];
        toAl(position, pos);
        alListenerfv(AL_POSITION, pos);
        ALfloat orient[6];
        toAl(rotation * Vec3(0, 0, 1), orient);
        toAl(rotation * Vec3(0, 1, 0), orient + 3);
        alListenerfv(AL_ORIENTATION, orient);
        alListenerf(AL_GAIN, volume);
        if (paused && !listenerPaused_) {
            for (auto& [id, src] : voices_) {
                ALint state = 0;
                alGetSourcei(src, AL_SOURCE_STATE, &state);
                if (state == AL_PLAYING) {
                    alSourcePause(src);
                    pausedVoices_.push_back(src);
                }
            }
        } else if (!paused && listenerPaused_) {
            for (ALuint src : pausedVoices_) alSourcePlay(src);
            pausedVoices_.clear();
        }
        listenerPaused_ = paused;
    }

private:
    struct Buffer {
        ALuint buffer = 0;
        std::uint32_t version = 0;
    };
    ALuint source(int voice) const {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0 : it->second;
    }
    ALuint buffer(const AudioClipRef& clip) {
        Buffer& b = buffers_[clip.get()];
        if (b.buffer && b.version == clip->version) return b.buffer;
        if (!b.buffer) alGenBuffers(1, &b.buffer);
        std::vector<std::int16_t> pcm(clip->samples.size());
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f));
        alBufferData(b.buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip->sampleRate);
        b.version = clip->version;
        // Clips live for the process (synthesized once), so holding their pointer is safe.
        keep_.push_back(clip);
        return b.buffer;
    }
    void apply(ALuint src, const VoiceParams& p) {
        alSourcef(src, AL_GAIN, p.gain);
        alSourcef(src, AL_PITCH, std::clamp(p.pitch, 0.05f, 4.0f));
        if (p.spatialBlend < 0.5f) {
            const ALfloat zero[3] = {0, 0, 0};
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcefv(src, AL_POSITION, zero);
        } else {
            ALfloat pos[3];
            toAl(p.position, pos);
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(src, AL_POSITION, pos);
            alSourcef(src, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
            alSourcef(src, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
        }
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::unordered_map<int, ALuint> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<AudioClipRef> keep_;
    std::array<ALuint, 16> oneShots_{};
    std::size_t nextOneShot_ = 0;
    std::vector<ALuint> pausedVoices_;
    bool listenerPaused_ = false;
    int next_ = 0;
};

} // namespace

std::unique_ptr<AudioDevice> createOpenAlDevice(std::string& error) {
    auto d = std::make_unique<OpenAlDevice>();
    if (!d->open(error)) return nullptr;
    return d;
}

} // namespace rr
