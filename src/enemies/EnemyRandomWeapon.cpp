/*
 * Picks one child at random as the weapon on waking, shows it, and later detaches it as a loose
 * physics object when ReleaseWeapon is called.
 */
#include "enemies/EnemyRandomWeapon.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"

namespace rr {

void EnemyRandomWeapon::awake() {
    const int n = transform()->childCount();
    if (n == 0) return;
    GameObject* chosen = transform()->getChild(Random::range(0, n))->gameObject();
    weapon = chosen;
    chosen->setActive(true);
}

void EnemyRandomWeapon::ReleaseWeapon() {
    // Without children nothing was chosen, and release makes a second call do nothing.
    if (!weapon || release) return;
    release = true;
    Transform* parent = transform()->parent();
    Transform* grandparent = parent ? parent->parent() : nullptr;
    // Moves the weapon out from under the holder and its parent, so it no longer follows them.
    weapon->transform()->setParent(grandparent, true);
    if (!weapon->getComponent<RigidBody>()) weapon->addComponent<RigidBody>();
}

RR_REGISTER_COMPONENT(EnemyRandomWeapon, t) { (void)t; }

} // namespace rr
