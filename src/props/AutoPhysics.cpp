/*
 * Freezes the direct children at start and later frees them all together. start() fills rb with
 * their bodies; DynamicAll wakes that list and launches FadePieces, which shrinks and then
 * deactivates the same pieces.
 */
#include "props/AutoPhysics.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace rr {

void AutoPhysics::start() {
    rb.clear();
    _index = 0;
    for (Transform* child : transform()->children()) {
        GameObject* piece = child->gameObject();
        auto* body = piece->getComponent<RigidBody>();
        if (!body) body = piece->addComponent<RigidBody>();
        if (!piece->getComponent<MeshCollider>()) piece->addComponent<MeshCollider>()->convex = true;
        body->mass = kPieceMass;
        body->setKinematic(true);
        body->sleep();
        rb.emplace_back(body);
        ++_index;
    }
}

void AutoPhysics::DynamicAll() {
    // A second blast must not start another fade over the same pieces.
    if (Dynamic) return;
    Dynamic = true;
    for (auto& body : rb)
        if (body) {
            body->setKinematic(false);
            body->wakeUp();
        }
    startSequence(FadePieces());
}

Sequence AutoPhysics::FadePieces() {
    co_await wait(kPieceRestTime);
    for (auto& body : rb)
        if (body) tween::scale(body->transform(), Vec3(0), kPieceFadeTime);
    // The tweens run during this wait, so pieces are switched off only once shrunk, 4 + 1 = 5
    // seconds after release.
    co_await wait(kPieceFadeTime);
    for (auto& body : rb)
        if (body) body->gameObject()->setActive(false);
}

RR_REGISTER_COMPONENT(AutoPhysics, t) { t.action("DynamicAll", &AutoPhysics::DynamicAll); }

} // namespace rr
