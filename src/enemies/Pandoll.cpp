/*
 * Scrolls a line's texture until Shot stops it, hides the line and throws the figure off with an
 * impulse. isActive lets only the first strike count.
 */
#include "enemies/Pandoll.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Time.h"
#include "services/AudioManager.h"

namespace rr {

void Pandoll::awake() {
    // The figure must be the first child; if that child has no body, Shot still hides the line but
    // pushes nothing.
    if (Transform* figure = transform()->getChild(0)) rb = figure->gameObject()->getComponent<RigidBody>();
    if (lineQuad)
        if (auto* r = lineQuad->getComponent<MeshRenderer>(); r && r->material()) material = r->materials[0];
}

void Pandoll::update() {
    if (!_animate || !material) return;
    // Scaled by frame time, so the speed does not depend on frame rate: an offset of 0.5 shifts
    // the texture by -1 in two seconds.
    material->mainTextureOffset -= offset * Time::deltaTime();
}

void Pandoll::Shot() {
    if (!isActive) return;
    isActive = false;
    if (AudioManager::instance) AudioManager::instance->Play(kShotSound);
    _animate = false;
    if (lineQuad) lineQuad->setActive(false);
    if (rb) {
        // Must come before the impulse, because a kinematic body does not respond to forces.
        rb->setKinematic(false);
        rb->addForce(rb->transform()->forward() * ForcePower, ForceMode::Impulse);
    }
    invoke(&Pandoll::ReleaseAgain, kReleaseAgainAfter);
}

void Pandoll::ReleaseAgain() {
    if (rb) rb->setKinematic(false);
}

RR_REGISTER_COMPONENT(Pandoll, t) {
    t.field("ForcePower", &Pandoll::ForcePower);
    t.field("offset", &Pandoll::offset);
    t.field("lineQuad", &Pandoll::lineQuad);
}

} // namespace rr
