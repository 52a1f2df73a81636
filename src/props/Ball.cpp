/*
 * Passes a hit on to the enemy it belongs to: both the tag and the Enemy component are looked up
 * on the struck object's parent, so an object without a parent is ignored.
 */
#include "props/Ball.h"

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/scenefile/TypeRegistry.h"
#include "props/Explotion.h"

namespace rr {

void Ball::onCollisionEnter(const Collision& collision) {
    const GameObject* other = collision.gameObject();
    Transform* parent = other ? other->transform()->parent() : nullptr;
    if (!parent || !parent->gameObject()->compareTag(Explotion::ENEMY)) return;
    if (Enemy* e = parent->gameObject()->getComponent<Enemy>()) e->MassiveImpact();
}

RR_REGISTER_COMPONENT(Ball, t) { (void)t; }

} // namespace rr
