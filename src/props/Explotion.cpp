/*
 * Waking settles the blast's numbers and each enabling then runs the whole blast, so awake must
 * come before onEnable. The blast makes two passes: the first goes over the colliders in reach,
 * triggers enemy and structure reactions and collects bodies, and the second pushes those bodies.
 * Splitting them means a push is applied only after every reaction has run.
 */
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
#include "services/VibrationManager.h"

#include <vector>

namespace rr {

void Explotion::awake() {
    _audioSource = gameObject()->getComponent<AudioSource>();
    // Scene values survive only on a pro blast: a plain one saved with a radius of 40 still
    // reaches 20.
    if (!pro) {
        lift = kPlainLift;
        ImpactForce = kPlainForce;
        ImpactRadius = kPlainRadius;
    }
    if (_audioSource) _audioSource->play();
}

void Explotion::onEnable() {
    // The timer goes on the parent so that the whole effect leaves, this child included; without a
    // parent no removal is scheduled here.
    if (Transform* parent = transform()->parent()) destroy(parent->gameObject(), kLifetime);
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(1);
    if (GX_CameraManager* cams = GX_CameraManager::instance.get())
        GX_CameraManager::CameraShack(cams->currentVirtualCamera.get());
    Blast();
}

void Explotion::Blast() {
    const Vec3 centre = transform()->position();
    std::vector<Collider*> reached;
    Physics::overlapSphere(centre, ImpactRadius, LayerMask::everything(), reached);
    // The reactions may switch parts off or destroy joints; the bodies are held by handle.
    std::vector<Ref<RigidBody>> bodies;
    bodies.reserve(reached.size());
    for (Collider* c : reached) {
        RigidBody* body = c->gameObject()->getComponent<RigidBody>();
        Transform* p = c->transform()->parent();
        // Loose bodies with no parent are not pushed.
        if (!body || !p) continue;
        GameObject* owner = p->gameObject();
        // Only the direct parent's tag counts, and the reaction runs for each collider that gets
        // this far: three such parts under one enemy mean three calls.
        if (owner->compareTag(ENEMY)) {
            if (pro) {
                if (Enemy* e = owner->getComponent<Enemy>()) e->MassiveImpact();
            } else if (APRController* apr = owner->getComponent<APRController>()) {
                apr->MoveStress();
            }
        } else if (owner->compareTag(POLE)) {
            if (AutoPhysics* structure = owner->getComponent<AutoPhysics>()) structure->DynamicAll();
        }
        // The tag decides the reaction only; a parented body is pushed whatever its owner is.
        bodies.emplace_back(body);
    }
    for (auto& body : bodies)
        if (body) body->addExplosionForce(ImpactForce, centre, ImpactRadius, lift, ForceMode::Force);
}

RR_REGISTER_COMPONENT(Explotion, t) {
    t.field("ImpactForce", &Explotion::ImpactForce);
    t.field("ImpactRadius", &Explotion::ImpactRadius);
    t.field("lift", &Explotion::lift);
    t.field("pro", &Explotion::pro);
}

} // namespace rr
