/*
 * Plays sounds looked up by number in a table, either on one shared source, where a new sound
 * replaces the last, or on a set of spare sources, where sounds can overlap. awake() must run
 * first, since it finds the shared source and makes the spare ones.
 */
#include "services/AudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"

namespace rr {

void AudioManager::awake() {
    instance = this;
    audioSource = gameObject()->getComponent<AudioSource>();
    // After the shared channel is found: the kept sources come after it on the object.
    separate_.keep(*this, kSeparateSounds);
}

AudioClipRef AudioManager::GetAudio(int id) const {
    // The table is tested first because the size check reads through it, and negative ids are
    // refused before the cast to an unsigned index.
    if (!sfxManager || id < 0 || id >= static_cast<int>(sfxManager->audios.size())) {
        log::error("sound id {} is not in the sound table", id);
        return nullptr;
    }
    return sfxManager->audios[static_cast<std::size_t>(id)];
}

void AudioManager::Play(int id) {
    AudioClipRef clip = GetAudio(id);
    if (!clip || !audioSource) return;
    audioSource->clip = clip;
    audioSource->play();
}

AudioSource* AudioManager::playOnNewSource(const AudioClipRef& clip) {
    return separate_.play(*this, clip);
}

AudioSource* AudioManager::PlayInSeperateAudioSource(int id) { return playOnNewSource(GetAudio(id)); }

void AudioManager::PlayBaloonSound() {
    if (balloonClips.empty()) {
        log::error("no balloon burst sounds are set");
        return;
    }
    // The draw relies on range() leaving out its upper bound: three clips give index 0, 1 or 2.
    playOnNewSource(balloonClips[static_cast<std::size_t>(Random::range(0, static_cast<int>(balloonClips.size())))]);
}

RR_REGISTER_RECORD(SFX_Manager, t) { t.field("audios", &SFX_Manager::audios); }

RR_REGISTER_COMPONENT(AudioManager, t) {
    t.field("sfxManager", &AudioManager::sfxManager);
    t.field("balloonClips", &AudioManager::balloonClips);
    t.action("Play", &AudioManager::Play);
}

} // namespace rr
