/*
 * Takes an emote bubble from the shared object pool, moves it above this object and then activates
 * it. Without a pool, or when the pool returns none, nothing is shown.
 */
#include "enemies/EmoteController.h"

#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"
#include "services/GX_ObjectPooler.h"

namespace rr {

void EmoteController::DoEmote(Emote emote) {
    GX_ObjectPooler* pool = GX_ObjectPooler::Instance.get();
    if (!pool) return;
    using T = ObjectPoolerInfo::ObjectType;
    // An emote other than Angry or Nervous gets the shocked bubble.
    const T category = emote == Emote::Angry ? T::Angry_Emote : emote == Emote::Nervous ? T::Nervous_Emote : T::Shocked_Emote;
    GameObject* bubble = pool->GetObject(category);
    if (!bubble) return;
    bubble->transform()->setPosition(transform()->position() + Vec3(0, 1.5f, 0));
    bubble->setActive(true);
}

RR_REGISTER_COMPONENT(EmoteController, t) { (void)t; }

} // namespace rr
