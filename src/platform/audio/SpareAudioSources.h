#pragma once
// Sounds that each play on a source of their own on one object (an enemy's voice lines, a wall's
// crack, the sound manager's one-shots). Once a clip's length has passed its source is stopped,
// as a source removed then would stop, and kept for the next sound instead of being removed and
// another added. Without keep() a sound with no spare source adds one, so a busy object ends up
// with as many sources as it ever had sounding at once; keep(count) makes them as the owner
// wakes and plays at most that many at once, a sound beyond them taking the source whose sound
// ends first, so that play never adds one.

#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/sequence/Sequence.h"

#include <cstdint>
#include <vector>

namespace rr {

class SpareAudioSources {
public:
    // Plays the clip on a spare source of the owner's object (a new one when none is spare),
    // with that spatial blend, and frees the source again after the clip's length, on a
    // sequence of the owner. Returns the source (nullptr without a clip).
    AudioSource* play(Component& owner, const AudioClipRef& clip, float spatialBlend = 0.0f);
    // Adds spare sources until `count` are kept and plays no more than that many sounds at once
    // from then on: done as the owner wakes (a level's enemies as it loads), so that its sounds
    // find one.
    void keep(Component& owner, int count);
    // Sources kept, busy or spare.
    int size() const { return static_cast<int>(sources_.size()); }

private:
    struct Kept {
        Ref<AudioSource> source;
        std::uint32_t use = 0; // counts the sounds it played, so a late release of an old one is ignored
        bool busy = false;
        float freeAt = 0;      // game time the clip's length has passed
    };
    Sequence release(std::size_t index, std::uint32_t use, float after);
    std::vector<Kept> sources_;
    int cap_ = 0; // sources kept at most; 0: as many as sound at once
};

} // namespace rr
