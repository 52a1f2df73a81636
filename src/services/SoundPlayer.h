#pragma once
// A self-contained sound player for characters: sounds played by kind on sources of their own,
// each with an optional fade-out and pitch glide, cleaned up when the clip has played.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class AudioSource;

struct SoundEffects {
    enum class Type { Character = 0, Enemy = 1 };
    enum class SfxType { Jump = 0, Parkur = 1, Attack = 2, Boss = 3, Fall = 4, Oops = 5 };
};

// One kind of sound: its variants and how a play of it behaves. Tracks only its latest play.
struct QZ_AudioClip {
    // --- Level data ---
    SoundEffects::SfxType type = SoundEffects::SfxType::Jump;
    std::vector<AudioClipRef> audioClips;   // variants; one is drawn per play
    bool hasFadeOut = false;                // silent 3 s after the start of a full-volume play
    float startPitch = 1;                   // the pitch glides from start to end while it plays
    float endPitch = 1;

    // --- Runtime state ---
    Ref<AudioSource> source;                // the source of the current play
    SequenceHandle fadeOutCorutine;
    SequenceHandle pitchCorutine;
    SequenceHandle destroyAudioSourceCorutine;
};

class SoundPlayer : public Component {
public:
    // --- Level data ---
    SoundEffects::Type type = SoundEffects::Type::Character; // whose sounds these are
    std::vector<QZ_AudioClip> clips;

    // --- Runtime state ---
    std::vector<Ref<AudioSource>> audioSources; // sources playing now

    void awake() override { audioSources.clear(); }

    void PlaySound(SoundEffects::SfxType type);
    void StopSound(SoundEffects::SfxType type);
    void PlayTest() { PlaySound(SoundEffects::SfxType::Attack); }

private:
    // Ends an entry's play: its sequences, its source.
    void endPlay(QZ_AudioClip& entry, bool stopSource);
    Sequence FadeOut(Ref<AudioSource> source);
    Sequence PitchGlide(Ref<AudioSource> source, float from, float to);
    Sequence DestroyAfter(float seconds, std::size_t entry, Ref<AudioSource> source);
};

} // namespace rr
