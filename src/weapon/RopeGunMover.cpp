/*
 * Flies a pooled projectile that starts afresh each time its object is enabled. Enabling runs
 * launch, which clears leftover motion, resets the _stop and dis flags, tints the rope and trails,
 * and starts a two-second return. Each physics step then rewrites the velocity until stop() sets
 * _stop, while dis separately decides whether the return switches the object off.
 */
#include "weapon/RopeGunMover.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ChainLinkRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Time.h"
#include "weapon/PlayerManager.h"

namespace rr {

void RopeGunMover::awake() {
    rb = gameObject()->getComponent<RigidBody>();
    zeroVelocity();
    MyTransform = transform();
    defaultSpeed = speed;
}

void RopeGunMover::onEnable() {
    launch();
    zeroVelocity();
}

void RopeGunMover::zeroVelocity() {
    if (!rb) return;
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
}

void RopeGunMover::launch() {
    if (SpecialPowerParticle) SpecialPowerParticle->setActive(true);
    if (SuperPowerParicle) SuperPowerParicle->setActive(false);
    zeroVelocity();
    dis = true;
    _stop = false;

    // An id outside the list leaves RopeColor as it was: with five colours, ids 0 to 4 pick one,
    // while -1 or 5 keep the colour already there.
    const GameManager* gm = GameManager::instance.get();
    const PlayerManager* loadout = PlayerManager::Instance.get();
    if (gm && loadout && loadout->ProjectileId >= 0 && loadout->ProjectileId < static_cast<int>(gm->AllColor.size()))
        RopeColor = gm->AllColor[static_cast<std::size_t>(loadout->ProjectileId)];
    // The rope's first two link templates share their materials with every rope drawn from
    // them, so every rope in flight takes the colour.
    if (!RopeRenderer.empty() && RopeRenderer[0])
        if (const auto* chain = RopeRenderer[0]->gameObject()->getComponent<ChainLinkRenderer>())
            for (std::size_t k = 0; k < 2 && k < chain->linkTemplates.size(); ++k)
                if (Material* links = chain->linkTemplates[k].material.get()) links->color = RopeColor;
    for (std::size_t k = 0; k < TrailEffects.size() && k < 6; ++k)
        if (TrailEffects[k]) TrailEffects[k]->startColor = RopeColor;
    startSequence(ReturnAfter(2.0f));
}

// dis is read after the wait, so clearing it at any moment before then keeps the object active.
Sequence RopeGunMover::ReturnAfter(float seconds) {
    co_await wait(seconds);
    if (dis) gameObject()->setActive(false);
}

// The velocity is replaced, not added to, so outside pushes do not build up. Speed 3000 with a
// 0.02 second step gives 60 units per second.
void RopeGunMover::fixedUpdate() {
    if (_stop || !rb) return;
    rb->setVelocity(transform()->forward() * speed * Time::deltaTime());
}

// Leaves dis alone, so a stopped projectile is still switched off when its time is up unless dis
// is cleared too.
void RopeGunMover::stop() {
    _stop = true;
    if (rb) rb->setVelocity(Vec3(0));
}

void RopeGunMover::Des() { gameObject()->setActive(false); }

RR_REGISTER_COMPONENT(RopeGunMover, t) {
    t.field("speed", &RopeGunMover::speed);
    t.field("LockedRope", &RopeGunMover::LockedRope);
    t.field("RopeRenderer", &RopeGunMover::RopeRenderer);
    t.field("SuperPowerParicle", &RopeGunMover::SuperPowerParicle);
    t.field("SpecialPowerParticle", &RopeGunMover::SpecialPowerParticle);
    t.field("TrailEffects", &RopeGunMover::TrailEffects);
    t.action("ChangeSpeed", &RopeGunMover::ChangeSpeed);
    t.action("DefaulSpeed", &RopeGunMover::DefaulSpeed);
}

} // namespace rr
