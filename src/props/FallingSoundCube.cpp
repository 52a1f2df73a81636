/*
 * Init starts two timers side by side, a volume fade and a sequence that destroys the object, so
 * the object goes even when it has no audio source.
 */
#include "props/FallingSoundCube.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"

namespace rr {

void FallingSoundCube::Init(bool boss) {
    if (auto* audio = gameObject()->getComponent<AudioSource>()) {
        audio->pitch = boss ? Random::range(0.35f, 0.65f) : Random::range(0.8f, 1.2f);
        if (!audio->isPlaying()) audio->play();
        tween::to<float>(audio, [audio] { return audio->volume; }, [audio](float v) { audio->volume = v; }, 0.0f, 3.0f);
    }
    startSequence(FadeAndGo());
}

Sequence FallingSoundCube::FadeAndGo() {
    // Matches the length of the fade; a shorter wait would cut the sound off before it is silent.
    co_await wait(3.0f);
    destroy(gameObject());
}

RR_REGISTER_COMPONENT(FallingSoundCube, t) { (void)t; }

} // namespace rr
