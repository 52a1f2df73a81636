/*
 * Keeps the play state of the scene's sound sources and passes it on to an output device. A source
 * counts its own time, one-shots included, so the end of a clip does not depend on the device,
 * which is told to start, stop and change parameters. Sources and listeners join the system's
 * lists when enabled and leave them when disabled. Per frame, frameUpdate advances the sources;
 * lateFrame then places the ear and sends the parameters of those still playing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace rr {

// ---------------------------------------------------------------------------------------------
// AudioSource

AudioSource::AudioSource() {
    if (Runtime::exists()) AudioSystem::get().sources.expect();
}

AudioSource::~AudioSource() {
    if (!Runtime::exists()) return;
    if (AudioSystem* sys = Runtime::get().findSystem<AudioSystem>()) sys->sources.forget();
}

void AudioSource::play() {
    if (!clip) return;
    AudioSystem& sys = AudioSystem::get();
    playing_ = true;
    paused_ = false;
    time_ = 0;
    // The voice is made on the first play and kept until onDestroy. Its parameters go in before
    // the start, so that the sound does not begin with those of an earlier play.
    if (!voice_) voice_ = sys.device().createVoice();
    sys.device().setParams(voice_, params());
    sys.device().start(voice_, clip, 0, loop);
}

void AudioSource::stop() {
    if (playing_ && voice_)
        if (AudioSystem* sys = AudioSystem::find()) sys->device().stop(voice_);
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    // The device interface has no pause for a voice: it is stopped, and unPause starts it again at
    // time_, which advance leaves alone meanwhile.
    if (voice_) AudioSystem::get().device().stop(voice_);
}

void AudioSource::unPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (voice_) AudioSystem::get().device().start(voice_, clip, time_, loop);
}

void AudioSource::setTime(float seconds) {
    const float len = clip ? clip->length() : 0.0f;
    // Without a clip the length is 0, so the time becomes 0. A paused source just stores the time,
    // and unPause starts from it.
    time_ = std::clamp(seconds, 0.0f, len);
    if (isPlaying() && voice_) AudioSystem::get().device().start(voice_, clip, time_, loop);
}

void AudioSource::playOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c) return;
    AudioSystem& sys = AudioSystem::get();
    oneShots_.push_back({c, 0});
    VoiceParams p = params();
    // params() has already clamped the volume, so the scale works on the result: volume 0.5 at
    // scale 0.4 gives gain 0.2.
    p.gain *= volumeScale;
    sys.device().playOneShot(c, p);
}

void AudioSource::advance(float dt, bool listenerPaused) {
    if (listenerPaused && !ignoreListenerPause) return;
    // Pitch sets how fast the clip is used up: at pitch 2 a frame of 0.016 s takes 0.032 s of it.
    // A negative pitch holds the time still.
    const float step = dt * std::max(0.0f, pitch);
    if (playing_ && !paused_ && clip) {
        time_ += step;
        const float len = clip->length();
        if (time_ >= len) {
            // Keeps the overshoot, so that loops do not drift: 1.05 s into a clip of 1 s becomes
            // 0.05 s. A clip of no length ends instead, as fmod by 0 gives NaN.
            if (loop && len > 0) time_ = std::fmod(time_, len);
            else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    // One-shots run on while the source's own clip is paused; the listener's pause, checked above,
    // does hold them.
    for (OneShot& s : oneShots_) s.time += step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

void AudioSource::syncVoice(AudioDevice& device) {
    if (voice_ && isPlaying()) device.setParams(voice_, params());
}

VoiceParams AudioSource::params() const {
    VoiceParams p;
    p.gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    p.pitch = pitch;
    p.position = transform()->position();
    p.spatialBlend = spatialBlend;
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::onEnable() {
    AudioSystem::get().sources.add(this, slot_);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // A deactivated source goes quiet, as it does when its object is pooled away.
    stop();
    oneShots_.clear();
    if (AudioSystem* sys = AudioSystem::find()) sys->sources.remove(slot_);
}

void AudioSource::onDestroy() {
    if (voice_)
        if (AudioSystem* sys = AudioSystem::find()) sys->device().destroyVoice(voice_);
    voice_ = 0;
}

// ---------------------------------------------------------------------------------------------
// AudioListener and the system

void AudioListener::setVolume(float v) {
    if (AudioSystem* s = AudioSystem::find()) s->volume = std::clamp(v, 0.0f, 1.0f);
}
float AudioListener::volume() {
    AudioSystem* s = AudioSystem::find();
    return s ? s->volume : 1.0f;
}
void AudioListener::setPause(bool p) {
    if (AudioSystem* s = AudioSystem::find()) s->paused = p;
}
bool AudioListener::pause() {
    AudioSystem* s = AudioSystem::find();
    return s && s->paused;
}

void AudioListener::onEnable() { AudioSystem::get().listeners.add(this, slot_); }
void AudioListener::onDisable() {
    if (AudioSystem* s = AudioSystem::find()) s->listeners.remove(slot_);
}

AudioSystem::AudioSystem() : device_(std::make_unique<SilentAudioDevice>()) {}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> d) {
    // Null falls back to silence, so device() can dereference device_ without a check.
    device_ = d ? std::move(d) : std::make_unique<SilentAudioDevice>();
}

void AudioSystem::frameUpdate(float) {
    const float dt = Time::unscaledDeltaTime();
    for (AudioSource* s : sources.items()) s->advance(dt, paused);
}

void AudioSystem::lateFrame(float) {
    // The ear sits on the listener (or the main camera when there is none).
    Vec3 pos(0);
    // With neither a listener nor a camera the ear stays at the origin, unturned. Of several
    // listeners the first in the list counts.
    Quat rot(1, 0, 0, 0);
    if (!listeners.items().empty()) {
        const AudioListener* l = listeners.items().front();
        pos = l->transform()->position();
        rot = l->transform()->rotation();
    } else if (const Camera* cam = Camera::main()) {
        pos = cam->transform()->position();
        rot = cam->transform()->rotation();
    }
    device_->setListener(pos, rot, volume, paused);
    for (AudioSource* s : sources.items()) s->syncVoice(*device_);
}

namespace tween {
TweenHandle volume(AudioSource* source, float end, float duration) {
    // Writes just the field; a playing voice gets the new value at the next syncVoice.
    return to<float>(source, [source] { return source->volume; }, [source](float v) { source->volume = v; }, end, duration);
}
} // namespace tween

RR_REGISTER_COMPONENT(AudioSource, t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("mute", &AudioSource::mute);
    t.field("spatialBlend", &AudioSource::spatialBlend);
    t.field("minDistance", &AudioSource::minDistance);
    t.field("maxDistance", &AudioSource::maxDistance);
    t.field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
}

RR_REGISTER_COMPONENT(AudioListener, t) { (void)t; }

} // namespace rr
