#pragma once
// Sound in the scene: AudioSource plays a clip (volume, pitch, loop, 2D or 3D with distances),
// AudioListener is the ear (on the main camera) and holds the global volume and pause, and
// AudioSystem steps play state every frame on real (unscaled) time, as sound does not slow
// with the game's time scale.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderWorld.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace rr {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // Plays whenever the source becomes enabled (object activated).
    bool playOnAwake = true;
    bool mute = false;
    // 0: heard the same everywhere; 1: fades with distance from the listener.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // Keeps playing while the listener is paused (menu sounds during pause).
    bool ignoreListenerPause = false;

    // Counted by the sound system's list as made, so that switching one on finds room.
    AudioSource();
    ~AudioSource() override;

    void play();
    void stop();
    void pause();
    void unPause();
    // The clip is playing (one-shots do not count).
    bool isPlaying() const { return playing_ && !paused_; }
    // Seconds into the clip.
    float time() const { return time_; }
    void setTime(float seconds);
    // Plays a clip over whatever this source plays, at volume × volumeScale.
    void playOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    // One-shots still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // Advances play state by `dt` real seconds (the audio system calls it).
    void advance(float dt, bool listenerPaused);
    // The source's gain (before the listener's volume), pitch and placement.
    VoiceParams params() const;
    void syncVoice(AudioDevice& device);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct OneShot {
        AudioClipRef clip;
        float time;
    };
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
    int voice_ = 0;
    int slot_ = -1;
};

class AudioListener : public Component {
public:
    // Global volume 0..1 (the menu's sound switch sets 0 or 1).
    static void setVolume(float volume);
    static float volume();
    // Pauses every source (the pause button).
    static void setPause(bool paused);
    static bool pause();

    void onEnable() override;
    void onDisable() override;

private:
    int slot_ = -1;
};

class AudioSystem final : public RuntimeSystem {
public:
    AudioSystem();
    static AudioSystem& get() { return Runtime::get().system<AudioSystem>(); }
    static AudioSystem* find() { return Runtime::exists() ? &get() : nullptr; }

    // Swaps the output (the presentation layer opens OpenAL; the default is silent).
    void setDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }

    void frameUpdate(float dt) override;
    void lateFrame(float dt) override;
    int order() const override { return 60; }

    SlotList<AudioSource> sources;
    SlotList<AudioListener> listeners;
    float volume = 1.0f;
    bool paused = false;

private:
    std::unique_ptr<AudioDevice> device_;
};

namespace tween {
// Tweens a source's volume.
TweenHandle volume(AudioSource* source, float end, float duration);
} // namespace tween

} // namespace rr
