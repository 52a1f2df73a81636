/*
 * Awake picks a child at random and builds a RigidBody in advance if that model lacks one;
 * ReleaseWeapon later moves the model under the holder's grandparent and hands it that body.
 */
#include "enemies/EnemyRandomWeapon.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"

namespace rr {

// Defined here because destroying the unique_ptr needs the complete RigidBody type, which the
// header only forward-declares.
EnemyRandomWeapon::EnemyRandomWeapon() = default;
EnemyRandomWeapon::~EnemyRandomWeapon() = default;

void EnemyRandomWeapon::awake() {
    const int n = transform()->childCount();
    if (n == 0) return;
    GameObject* chosen = transform()->getChild(Random::range(0, n))->gameObject();
    weapon = chosen;
    chosen->setActive(true);
    if (!chosen->getComponent<RigidBody>()) {
        dropBody_ = std::make_unique<RigidBody>();
        chosen->reserveComponents(1);
    }
}

void EnemyRandomWeapon::ReleaseWeapon() {
    // A holder with no children has a null weapon, so its release does nothing.
    if (!weapon || release) return;
    release = true;
    Transform* parent = transform()->parent();
    Transform* grandparent = parent ? parent->parent() : nullptr;
    weapon->transform()->setParent(grandparent, true);
    if (weapon->getComponent<RigidBody>()) return;
    if (dropBody_)
        weapon->addBuiltComponent(std::move(dropBody_));
    else
        weapon->addComponent<RigidBody>();
}

RR_REGISTER_COMPONENT(EnemyRandomWeapon, t) { (void)t; }

} // namespace rr
