#include "props/Explotion.h"

#include "enemies/APRController.h"
#include "enemies/Enemy.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/TypeRegistry.h"
#include "props/AutoPhysics.h"
#include "services/GX_CameraManager.h"
#include "services/GX_ObjectPooler.h"
#include "services/VibrationManager.h"
#include "services/GameConstants.h"

#include <vector>

namespace rr {

Explotion::Explotion() {
    reached_.reserve(kReachRoom);
    bodies_.reserve(kReachRoom);
}

void Explotion::awake() {
    _audioSource = gameObject()->getComponent<AudioSource>();
    if (!pro) {
        lift = kPlainLift;
        ImpactForce = kPlainForce;
        ImpactRadius = kPlainRadius;
    }
}

void Explotion::onEnable() {
    // Every blast of the effect is heard, the first and those after it came back to its pool.
    if (_audioSource) _audioSource->play();
    if (Transform* parent = transform()->parent()) {
        // Switched off, the effect is free in its pool for the next blast; removing it would
        // have the pool make a new copy then.
        GX_ObjectPooler* pool = GX_ObjectPooler::Instance.get();
        if (pool && pool->Serves(parent->gameObject()))
            pool->DestroyAfterTime(parent->gameObject(), kLifetime);
        else
            destroy(parent->gameObject(), kLifetime);
    }
    VibrationManager::DoVibrateOnLevel(vibration::Medium);
    if (GX_CameraManager* cams = GX_CameraManager::instance.get())
        GX_CameraManager::CameraShack(cams->currentVirtualCamera.get());
    Blast();
}

void Explotion::Blast() {
    const Vec3 centre = transform()->position();
    Physics::overlapSphere(centre, ImpactRadius, LayerMask::everything(), reached_);
    // The reactions may switch parts off or destroy joints; the bodies are held by handle.
    bodies_.clear();
    for (Collider* c : reached_) {
        RigidBody* body = c->gameObject()->getComponent<RigidBody>();
        Transform* p = c->transform()->parent();
        // Loose bodies with no parent are not pushed.
        if (!body || !p) continue;
        GameObject* owner = p->gameObject();
        if (owner->compareTag(ENEMY)) {
            if (pro) {
                if (Enemy* e = owner->getComponent<Enemy>()) e->MassiveImpact();
            } else if (APRController* apr = owner->getComponent<APRController>()) {
                apr->MoveStress();
            }
        } else if (owner->compareTag(POLE)) {
            if (AutoPhysics* structure = owner->getComponent<AutoPhysics>()) structure->DynamicAll();
        }
        bodies_.emplace_back(body);
    }
    for (auto& body : bodies_)
        if (body) body->addExplosionForce(ImpactForce, centre, ImpactRadius, lift, ForceMode::Force);
    bodies_.clear();
}

RR_REGISTER_COMPONENT(Explotion, t) {
    t.field("ImpactForce", &Explotion::ImpactForce);
    t.field("ImpactRadius", &Explotion::ImpactRadius);
    t.field("lift", &Explotion::lift);
    t.field("pro", &Explotion::pro);
}

} // namespace rr
