#include "platform/audio/SpareAudioSources.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace rr {

AudioSource* SpareAudioSources::play(Component& owner, const AudioClipRef& clip, float spatialBlend) {
    if (!clip) return nullptr;
    const float now = Time::time();
    Kept* kept = nullptr;
    for (Kept& k : sources_) {
        // A source whose release was cancelled (its owner deactivated meanwhile) is spare once its
        // clip's length has passed all the same.
        if (k.source && (!k.busy || now >= k.freeAt)) {
            kept = &k;
            break;
        }
    }
    if (!kept && cap_ > 0 && size() >= cap_) {
        // All kept sources sound: the one that ends first is cut short for this sound.
        for (Kept& k : sources_)
            if (k.source && (!kept || k.freeAt < kept->freeAt)) kept = &k;
    }
    if (!kept) {
        // Sources removed with their object, or by someone else, are replaced in their slot.
        for (Kept& k : sources_)
            if (!k.source) {
                kept = &k;
                break;
            }
        if (!kept) kept = &sources_.emplace_back();
        kept->source = owner.gameObject()->addComponent<AudioSource>();
    }
    AudioSource* source = kept->source.get();
    source->stop();
    source->clip = clip;
    source->spatialBlend = spatialBlend;
    source->play();
    kept->busy = true;
    kept->use += 1;
    kept->freeAt = now + clip->length();
    owner.startSequence(release(static_cast<std::size_t>(kept - sources_.data()), kept->use, clip->length()));
    return source;
}

void SpareAudioSources::keep(Component& owner, int count) {
    cap_ = std::max(count, 0);
    sources_.reserve(static_cast<std::size_t>(cap_));
    while (size() < count) {
        Kept& k = sources_.emplace_back();
        k.source = owner.gameObject()->addComponent<AudioSource>();
    }
}

Sequence SpareAudioSources::release(std::size_t index, std::uint32_t use, float after) {
    co_await wait(after);
    if (index >= sources_.size()) co_return;
    Kept& k = sources_[index];
    if (k.use != use || !k.source) co_return;
    k.source->stop();
    k.busy = false;
}

} // namespace rr
