#include "enemies/Enemy.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace rr {

namespace {
constexpr int kShownLayer = 26;
constexpr int kHiddenLayer = 29;
} // namespace

void Enemy::start() { startSequence(Register()); }

Sequence Enemy::Register() {
    co_await wait(0.1f);
    if (!isHostage && GameManager::instance) GameManager::instance->InitDic(PositionIndex);
}

void Enemy::setKinematic(bool kinematic) {
    for (auto& body : rb)
        if (body) body->setKinematic(kinematic);
}

void Enemy::ChangeLayerRecursively(Transform* parent, int index) {
    if (!parent) return;
    for (Transform* child : parent->children()) {
        child->gameObject()->layer = index;
        ChangeLayerRecursively(child, index);
    }
}

void Enemy::SetActiveMeshes(bool value) {
    for (auto& m : balloonMeshes)
        if (m) m->setEnabled(value);
    if (value) {
        setKinematic(true);
        gameObject()->layer = kShownLayer;
        ChangeLayerRecursively(transform(), kShownLayer);
        transform()->setLocalScale(Vec3(0.1f));
        tween::scale(transform(), Vec3(1), 0.5f).onComplete([self = Ref<Enemy>(this)] {
            if (self) self->setKinematic(false);
        });
    } else {
        gameObject()->layer = kHiddenLayer;
        ChangeLayerRecursively(transform(), kHiddenLayer);
    }
}

void Enemy::ToggleApr(bool status) { setEnabled(status); }

RR_REGISTER_COMPONENT(Enemy, t) {
    t.field("isHostage", &Enemy::isHostage);
    t.field("_enemyData", &Enemy::_enemyData);
    t.field("balloonMeshes", &Enemy::balloonMeshes);
}

} // namespace rr
