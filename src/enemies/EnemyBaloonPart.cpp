/*
 * Pops a balloon after a staggered delay and finds the body part it is tied to. Explode turns the
 * balloon's place in a group into a delay and starts Pop, the sequence that does the visible work.
 * tiedPart takes no part in popping: it only reads joints and the hierarchy.
 */
#include "enemies/EnemyBaloonPart.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Joints.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "props/GX_IntractableObject.h"
#include "services/AudioManager.h"

namespace rr {

void EnemyBaloonPart::Explode(int index, int maxNumber) {
    // Spreads the bursts over 1.5 seconds: with maxNumber 3, indices 0, 1 and 2 wait 0, 0.5 and
    // 1.0 seconds. A maxNumber of 0 counts as 1, which avoids a division by zero.
    const float delay = 1.5f / static_cast<float>(maxNumber == 0 ? 1 : maxNumber) * static_cast<float>(index);
    // The pop runs on the balloon, which may be part of a character whose other sequences stop.
    startSequence(Pop(delay));
}

GameObject* EnemyBaloonPart::tiedPart() const {
    // A joint without a connected body yields the balloon's own object, so null means that neither
    // it nor an ancestor has a joint.
    if (const auto* own = gameObject()->getComponent<ConfigurableJoint>())
        return own->connectedBody ? own->connectedBody->gameObject() : gameObject();
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->getComponent<ConfigurableJoint>()) return t->gameObject();
    return nullptr;
}

Sequence EnemyBaloonPart::Pop(float delay) {
    tween::scale(transform(), transform()->localScale() * scaleValue, scaleTime);
    co_await wait(scaleTime);
    // Counted after the swell: scaleTime 0.15 and delay 0.5 burst at about 0.65 seconds.
    co_await wait(delay);
    if (AudioManager::instance) AudioManager::instance->PlayBaloonSound();
    gameObject()->setActive(false);
    GX_IntractableObject::ExpBalloonEffect(transform(), useTextureColor ? textureColor : effectColor);
}

RR_REGISTER_COMPONENT(EnemyBaloonPart, t) {
    t.field("effectColor", &EnemyBaloonPart::effectColor);
    t.field("textureColor", &EnemyBaloonPart::textureColor);
    t.field("useTextureColor", &EnemyBaloonPart::useTextureColor);
    t.field("scaleValue", &EnemyBaloonPart::scaleValue);
    t.field("scaleTime", &EnemyBaloonPart::scaleTime);
    t.field("isMainBalloon", &EnemyBaloonPart::isMainBalloon);
}

} // namespace rr
