#pragma once
// Interface and event sounds played by number on one shared channel or on separate kept
// sources, and balloon bursts from a list of their own.

#include "platform/audio/SpareAudioSources.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/scenefile/DataAsset.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class AudioSource;

// The sound table: the position of a clip is its sound id.
struct SFX_Manager {
    std::vector<AudioClipRef> audios;
};

class AudioManager : public Component {
public:
    static inline Ref<AudioManager> instance;
    // Separate sounds (balloon bursts, one-shots by number) playing at once at most, on sources
    // made as the manager wakes: the busiest levels have three at once; past the limit a sound
    // takes the source of the one that ends first.
    static constexpr int kSeparateSounds = 8;

    // --- Level data (scene-file fields) ---
    Asset<SFX_Manager> sfxManager;       // the sound table
    std::vector<AudioClipRef> balloonClips; // one is drawn for each balloon pop

    // --- Runtime state ---
    Ref<AudioSource> audioSource;        // the shared channel (the source on this object)

    void awake() override;

    // Plays sound `id` on the shared channel, cutting off whatever it was playing.
    void Play(int id);
    // Play on the level's audio manager; a level without one stays silent.
    static void PlayOnLevel(int id) {
        if (AudioManager* audio = instance.get()) audio->Play(id);
    }
    AudioClipRef GetAudio(int id) const;
    // Plays sound `id` on a source of its own, free again after the clip's length.
    AudioSource* PlayInSeperateAudioSource(int id);
    void PlayBaloonSound();

private:
    AudioSource* playOnNewSource(const AudioClipRef& clip);
    SpareAudioSources separate_; // the sources of sounds played apart from the shared one
};

} // namespace rr
