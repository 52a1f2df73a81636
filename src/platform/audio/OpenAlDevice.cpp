// Real audio output through OpenAL Soft: one AL source per audio source, a small pool of
// sources for one-shots, and clips uploaded as 16-bit buffers on first play.

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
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
    // One audio source's voice: its OpenAL source while it plays, and its parameters.
    struct Voice {
        ALuint source = 0;  // 0 while the voice is silent
        VoiceParams params; // as last given to the source
        bool applied = false;
    };
    static bool sameParams(const VoiceParams& a, const VoiceParams& b) {
        return a.gain == b.gain && a.pitch == b.pitch && a.position == b.position && a.spatialBlend == b.spatialBlend &&
               a.minDistance == b.minDistance && a.maxDistance == b.maxDistance;
    }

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
        oneShots_.reserve(kMaxOneShots);
        return alGetError() == AL_NO_ERROR;
    }

    ~OpenAlDevice() override {
        if (context_) {
            for (auto& [id, v] : voices_)
                if (v.source) alDeleteSources(1, &v.source);
            if (!oneShots_.empty()) alDeleteSources(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
            for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    const char* name() const override { return "OpenAL"; }

    // A voice holds an OpenAL source only while it plays: every source is work whenever the
    // listener moves (in the browser, all of them are re-panned each time), and a level's
    // characters each have voices that speak now and then.
    int createVoice() override {
        const int id = ++next_;
        voices_[id] = Voice{};
        return id;
    }
    void destroyVoice(int voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        release(it->second);
        voices_.erase(it);
    }
    void start(int voice, const AudioClipRef& clip, float offset, bool loop) override {
        auto it = voices_.find(voice);
        if (it == voices_.end() || !clip) return;
        Voice& v = it->second;
        if (!v.source) {
            alGenSources(1, &v.source);
            if (v.applied) apply(v.source, v.params);
        }
        const ALuint src = v.source;
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer(clip)));
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(src, AL_SEC_OFFSET, offset);
        if (!listenerPaused_) alSourcePlay(src);
        else pausedVoices_.push_back(src);
    }
    void stop(int voice) override {
        if (auto it = voices_.find(voice); it != voices_.end()) release(it->second);
    }
    void setParams(int voice, const VoiceParams& p) override {
        // Sources report their parameters every frame; most frames nothing changed, and each
        // call costs (in the browser, a trip into the Web Audio graph). Without a source the
        // values wait for the next start.
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        Voice& v = it->second;
        if (v.applied && sameParams(v.params, p)) return;
        if (v.source) apply(v.source, p);
        v.params = p;
        v.applied = true;
    }
    void playOneShot(const AudioClipRef& clip, const VoiceParams& p) override {
        if (!clip || listenerPaused_) return;
        // Like a voice, a one-shot holds its source only while it plays; with all of them
        // playing, the oldest gives way.
        ALuint src = 0;
        if (oneShots_.size() >= kMaxOneShots) {
            src = oneShots_.front();
            oneShots_.erase(oneShots_.begin());
            alSourceStop(src);
        } else {
            alGetError();
            alGenSources(1, &src);
            if (alGetError() != AL_NO_ERROR) return;
        }
        oneShots_.push_back(src);
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer(clip)));
        alSourcei(src, AL_LOOPING, AL_FALSE);
        apply(src, p);
        alSourcePlay(src);
    }
    void setListener(const Vec3& position, const Quat& rotation, float volume, bool paused) override {
        if (!listenerSet_ || position != listenerPos_) {
            ALfloat pos[3];
            toAl(position, pos);
            alListenerfv(AL_POSITION, pos);
        }
        if (!listenerSet_ || rotation != listenerRot_) {
            ALfloat orient[6];
            toAl(rotation * Vec3(0, 0, 1), orient);
            toAl(rotation * Vec3(0, 1, 0), orient + 3);
            alListenerfv(AL_ORIENTATION, orient);
        }
        if (!listenerSet_ || volume != listenerVolume_) alListenerf(AL_GAIN, volume);
        listenerSet_ = true;
        listenerPos_ = position;
        listenerRot_ = rotation;
        listenerVolume_ = volume;
        // Voices and one-shots whose clip has played out give their source back.
        for (auto& [id, v] : voices_)
            if (v.source && stopped(v.source)) release(v);
        std::erase_if(oneShots_, [](ALuint src) {
            if (!stopped(src)) return false;
            alDeleteSources(1, &src);
            return true;
        });
        if (paused && !listenerPaused_) {
            for (auto& [id, v] : voices_) {
                const ALuint src = v.source;
                if (!src) continue;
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
    static bool stopped(ALuint src) {
        ALint state = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }
    void release(Voice& v) {
        if (!v.source) return;
        alSourceStop(v.source);
        pausedVoices_.erase(std::remove(pausedVoices_.begin(), pausedVoices_.end(), v.source), pausedVoices_.end());
        alDeleteSources(1, &v.source);
        v.source = 0;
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
    std::unordered_map<int, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<AudioClipRef> keep_;
    static constexpr std::size_t kMaxOneShots = 16;
    std::vector<ALuint> oneShots_; // sources of the one-shots still playing, oldest first
    std::vector<ALuint> pausedVoices_;
    bool listenerPaused_ = false;
    bool listenerSet_ = false; // the listener's values below were given to OpenAL
    Vec3 listenerPos_{0};
    Quat listenerRot_{1, 0, 0, 0};
    float listenerVolume_ = 1;
    int next_ = 0;
};

} // namespace

std::unique_ptr<AudioDevice> createOpenAlDevice(std::string& error) {
    auto d = std::make_unique<OpenAlDevice>();
    if (!d->open(error)) return nullptr;
    return d;
}

} // namespace rr
