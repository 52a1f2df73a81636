#include "props/GX_Baloon.h"

#include "level/GX_LevelInfo.h"
#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "services/AudioManager.h"

namespace rr {

void GX_Baloon::OnTrigger(AttachedNail*) {}

void GX_Baloon::HitObject(Rope*) { Explode(); }

void GX_Baloon::Explode() {
    // The pop hangs on the swell's end rather than on a sequence of the balloon's, which the
    // first pop's switch-off would stop: every hit's swell ends in its own pop.
    tween::scale(transform(), transform()->localScale() * scaleValue, scaleTime)
        .onComplete([self = Ref<GX_Baloon>(this)] {
            if (self) self->Pop();
        });
}

void GX_Baloon::Pop() {
    if (AudioManager::instance) AudioManager::instance->PlayBaloonSound();
    ExpBalloonEffect(transform(), useTextureColor ? textureColor : effectColor);
    isExplode = true;
    const GX_LevelInfo* level = GX_LevelInfo::instance.get();
    if (level && level->coinEnable && UiManager::instance) UiManager::instance->GiftCoinBalloonExplode();
    gameObject()->setActive(false);
}

void HealthBalloon::HitObject(Rope*) {
    hitsTaken += 1;
    if (hitsTaken == hitsToDestroy) Explode();
}

RR_REGISTER_COMPONENT(GX_Baloon, t) {
    t.base<GX_IntractableObject>();
    t.field("effectColor", &GX_Baloon::effectColor);
    t.field("useTextureColor", &GX_Baloon::useTextureColor);
    t.field("textureColor", &GX_Baloon::textureColor);
    t.field("scaleValue", &GX_Baloon::scaleValue);
    t.field("scaleTime", &GX_Baloon::scaleTime);
}

RR_REGISTER_COMPONENT(HealthBalloon, t) {
    t.base<GX_Baloon>();
    t.field("hitsToDestroy", &HealthBalloon::hitsToDestroy);
}

} // namespace rr
