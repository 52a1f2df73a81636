#include "props/FallDetector.h"

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

void FallDetector::awake() {
    if (auto* box = gameObject()->getComponent<BoxCollider>()) box->isTrigger = true;
}

void FallDetector::onTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    // A part still joined to its character takes the whole character out of play. What has come
    // off it (a lost limb, a dropped weapon) is only removed below, however alive its owner.
    if (Enemy* enemy = go->getComponentInParent<Enemy>()) {
        const RigidBody* body = other.attachedRigidbody();
        if (enemy->HoldsPart(body ? body->gameObject() : go)) {
            enemy->FallDown();
            // Switching it off stops its death sequence before the report, so report it here.
            // A hostage is never a kill.
            if (!enemy->isHostage) enemy->ReportFallenOut();
            enemy->gameObject()->setActive(false);
            return;
        }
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
