#include "props/FallDetector.h"

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

void FallDetector::awake() {
    if (auto* box = gameObject()->getComponent<BoxCollider>()) box->isTrigger = true;
}

void FallDetector::onTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    // A fallen ragdoll part belongs to the character above it.
    if (Enemy* enemy = go->getComponentInParent<Enemy>()) {
        enemy->FallDown();
        enemy->gameObject()->setActive(false);
        return;
    }
    if (other.compareTag("JellyBox")) return;
    if (go->name == SphereC) {
        Transform* p = go->transform()->parent();
        Transform* pp = p ? p->parent() : nullptr;
        if (pp) pp->gameObject()->setActive(false);
        return;
    }
    destroy(go);
}

RR_REGISTER_COMPONENT(FallDetector, t) { (void)t; }

} // namespace rr
