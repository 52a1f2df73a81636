/*
 * Plays a sound by kind on a fresh audio source, so plays of the same kind can overlap. PlaySound
 * picks a variant, starts the optional fade and pitch sequences and a delayed clean-up, and stores
 * their handles in the kind's entry, which tracks the latest play. Clean-up goes through endPlay
 * if the entry still owns the source, or removes the source directly if a newer play has taken
 * over. StopSound takes the endPlay route early.
 */
#include "services/SoundPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
// A full-volume sound fades to silence over this many seconds.
constexpr float kFadeOutSeconds = 3.0f;
// The glide covers the pitch range in this many frames.
constexpr float kGlideSteps = 100.0f;
// The clean-up waits this long past the clip's end.
constexpr float kCleanUpMargin = 0.1f;
} // namespace

// Stops the sequences before the source goes and drops their handles, leaving the entry ready for
// a new play. With no source left, the sequences and handles are still cleared.
void SoundPlayer::endPlay(QZ_AudioClip& entry, bool stopSource) {
    stopSequence(entry.destroyAudioSourceCorutine);
    stopSequence(entry.fadeOutCorutine);
    stopSequence(entry.pitchCorutine);
    entry.destroyAudioSourceCorutine = {};
    entry.fadeOutCorutine = {};
    entry.pitchCorutine = {};
    if (AudioSource* s = entry.source.get()) {
        if (stopSource) s->stop();
        // The sweep also drops references whose source is already gone.
        std::erase_if(audioSources, [s](const Ref<AudioSource>& r) { return r.get() == s || !r; });
        destroy(s);
    }
    entry.source.reset();
}

void SoundPlayer::PlaySound(SoundEffects::SfxType kind) {
    auto it = std::find_if(clips.begin(), clips.end(), [kind](const QZ_AudioClip& c) { return c.type == kind; });
    if (it == clips.end() || it->audioClips.empty()) return;
    QZ_AudioClip& entry = *it;
    const std::size_t index = static_cast<std::size_t>(it - clips.begin());
    // A new play of the same kind takes the entry over; the earlier sound plays out on its own
    // source, which its own clean-up still removes.
    stopSequence(entry.fadeOutCorutine);
    stopSequence(entry.pitchCorutine);
    auto* source = gameObject()->addComponent<AudioSource>();
    source->playOnAwake = false;
    entry.source = source;
    const AudioClipRef& clip =
        entry.audioClips[static_cast<std::size_t>(Random::range(0, static_cast<int>(entry.audioClips.size())))];
    source->clip = clip;
    source->volume = 1;
    source->play();
    audioSources.emplace_back(source);
    if (entry.hasFadeOut) entry.fadeOutCorutine = startSequence(FadeOut(Ref<AudioSource>(source)));
    if (entry.startPitch != entry.endPitch)
        entry.pitchCorutine = startSequence(PitchGlide(Ref<AudioSource>(source), entry.startPitch, entry.endPitch));
    const float length = clip ? clip->length() : 0.0f;
    // The entry goes by index, which stays usable if clips reallocates. The previous play's
    // clean-up sequence is left running though its handle is overwritten here.
    entry.destroyAudioSourceCorutine = startSequence(DestroyAfter(length + kCleanUpMargin, index, Ref<AudioSource>(source)));
}

// Reaches the latest play of a kind; an earlier overlapping one runs on to its own clean-up.
void SoundPlayer::StopSound(SoundEffects::SfxType kind) {
    for (QZ_AudioClip& entry : clips)
        if (entry.type == kind) endPlay(entry, true);
}

Sequence SoundPlayer::FadeOut(Ref<AudioSource> source) {
    while (source && source->volume > 0) {
        co_await nextFrame();
        // Linear, a third of full volume per second: a 0.03 s frame takes off 0.01. The source is
        // tested again because it can be destroyed during the wait.
        if (source) source->volume = std::max(0.0f, source->volume - Time::deltaTime() / kFadeOutSeconds);
    }
}

Sequence SoundPlayer::PitchGlide(Ref<AudioSource> source, float from, float to) {
    if (!source) co_return;
    source->pitch = from;
    const float step = std::fabs(from - to) / kGlideSteps;
    while (source && source->pitch != to) {
        co_await nextFrame();
        if (!source) break;
        const float p = source->pitch;
        // Clamping lands exactly on the target, which lets the != test above end the loop. From 1
        // to 1.5 the step is 0.005 per frame, whatever the frame rate.
        source->pitch = p > to ? std::max(to, p - step) : std::min(to, p + step);
    }
}

Sequence SoundPlayer::DestroyAfter(float seconds, std::size_t entry, Ref<AudioSource> source) {
    co_await wait(seconds);
    if (entry < clips.size() && clips[entry].source == source) {
        QZ_AudioClip& e = clips[entry];
        // This sequence is the one ending: clear its handle first so endPlay does not stop it.
        e.destroyAudioSourceCorutine = {};
        endPlay(e, false);
    } else if (AudioSource* s = source.get()) {
        std::erase_if(audioSources, [s](const Ref<AudioSource>& r) { return r.get() == s || !r; });
        destroy(s);
    }
}

RR_REGISTER_ENUM(SoundEffects::Type, {{"Character", 0}, {"Enemy", 1}});
RR_REGISTER_ENUM(SoundEffects::SfxType, {{"Jump", 0}, {"Parkur", 1}, {"Attack", 2}, {"Boss", 3}, {"Fall", 4}, {"Oops", 5}});

// The source and the sequence handles are left out: they are runtime state.
RR_REGISTER_RECORD(QZ_AudioClip, t) {
    t.field("type", &QZ_AudioClip::type);
    t.field("audioClips", &QZ_AudioClip::audioClips);
    t.field("hasFadeOut", &QZ_AudioClip::hasFadeOut);
    t.field("startPitch", &QZ_AudioClip::startPitch);
    t.field("endPitch", &QZ_AudioClip::endPitch);
}

RR_REGISTER_COMPONENT(SoundPlayer, t) {
    t.field("type", &SoundPlayer::type);
    t.field("clips", &SoundPlayer::clips);
    t.action("PlayTest", &SoundPlayer::PlayTest);
}

} // namespace rr
