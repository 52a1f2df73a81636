/*
 * Drives a balloon-borne figure from rise to fall according to the rig's stop index. Each frame
 * update looks for the pass, then for the start of the rise, and then runs either DoFly or DoFall,
 * chosen by fall. The balloon list is shared: DoFly derives the speed from it, while
 * ExplodeAllBalloons and DoFall empty it. Running out of balloons starts the fall, whether they
 * were shot or burst by the pass.
 */
#include "enemies/GX_FlyingMan.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/TypeRegistry.h"
#include "props/GX_Baloon.h"
#include "weapon/GunMovement.h"

#include <algorithm>

namespace rr {

void GX_FlyingMan::start() {
    objRigidbody = gameObject()->getComponent<RigidBody>();
    baloonCount = static_cast<float>(baloons.size());
    if (objRigidbody) objRigidbody->setUseGravity(false);
    onAwakeEvent.invoke();
}

void GX_FlyingMan::update() {
    // The rig is looked up again whenever the remembered one is gone or inactive.
    if (!movement || !movement->gameObject()->activeInHierarchy()) movement = GunMovement::instance;
    GunMovement* rig = movement.get();
    if (!rig) return;

    // The pass: the rig has left this figure's stop.
    if (positionIndex <= rig->i - 1 && rig->move && !cameraFocused) {
        // Runs once, because cameraFocused is set below. A figure with positionIndex 4 gets here
        // when the rig is moving and its i is at least 5.
        if (canSee) rig->LookAtMe(gameObject(), kLookSeconds);
        cameraFocused = true;
        if (baloonCount != 0) startSequence(ExplodeAllBalloons());
    }
    // With the rig's i at 2, figures with positionIndex up to 5 rise. canFly then stays set, so a
    // rise that has begun carries on even if this test later fails.
    if (positionIndex <= rig->i + kRiseStopsAhead) {
        canFly = true;
        if (doFlyEvent) {
            flyEvent.invoke();
            doFlyEvent = false;
        }
    } else if (!canFly) {
        return;
    }
    if (fall)
        DoFall();
    else
        DoFly();
}

void GX_FlyingMan::dropBurstBalloons() {
    std::erase_if(baloons, [](const Ref<GX_Baloon>& b) { return !b || b->isExplode; });
}

void GX_FlyingMan::DoFly() {
    if (baloonCount != 0) {
        // Counted before burst balloons are dropped, so a burst slows the rise one frame later:
        // with flySpeed 1 and one of three balloons burst, this frame still rises at 3 and the
        // next at 2.
        baloonCount = static_cast<float>(baloons.size());
        if (objRigidbody) objRigidbody->setVelocity(Vec3(0, 1, 0) * flySpeed * baloonCount);
        dropBurstBalloons();
    }
    if (baloonCount == 0) {
        // Undoes the setting made in start, which kept the figure hanging until now.
        if (objRigidbody) objRigidbody->setUseGravity(true);
        fall = true;
    }
}

Sequence GX_FlyingMan::ExplodeAllBalloons() {
    while (!baloons.empty()) {
        Ref<GX_Baloon> first = baloons.front();
        // Taken off the list before it bursts, so DoFly sees fewer balloons and the rise slows
        // with each pop. If DoFall empties the list during the wait, the loop simply ends.
        baloons.erase(baloons.begin());
        if (first) first->Explode();
        co_await wait(kBurstInterval);
    }
    fall = true;
}

void GX_FlyingMan::DoFall() {
    fallEvent.invoke();
    // Set anew every frame, so the figure sinks at a steady fallSpeed instead of gathering speed
    // under gravity.
    if (objRigidbody) objRigidbody->setVelocity(Vec3(0, -1, 0) * fallSpeed);
    while (!baloons.empty()) {
        Ref<GX_Baloon> last = baloons.back();
        baloons.pop_back();
        if (last) last->Explode();
    }
    if (onGround || !man) return;
    RaycastHit hit;
    // Landing needs a surface within 0.2 units below man that is on groundMask and also carries
    // groundTag.
    if (!Physics::raycast(man->transform()->position(), Vec3(0, -1, 0), kGroundProbe, hit, groundMask)) return;
    if (!hit.collider || !hit.collider->compareTag(groundTag)) return;
    onGround = true;
    if (activeDanceAnimation) {
        onGroundEvent.invoke();
        activeDanceAnimation = false;
        // After landing, a later pass no longer turns the rig's view to the figure.
        canSee = false;
    }
}

RR_REGISTER_COMPONENT(GX_FlyingMan, t) {
    t.base<GX_IntractableObject>();
    t.field("canSee", &GX_FlyingMan::canSee);
    t.field("onAwakeEvent", &GX_FlyingMan::onAwakeEvent);
    t.field("flyEvent", &GX_FlyingMan::flyEvent);
    t.field("fallEvent", &GX_FlyingMan::fallEvent);
    t.field("onGroundEvent", &GX_FlyingMan::onGroundEvent);
    t.field("flySpeed", &GX_FlyingMan::flySpeed);
    t.field("baloons", &GX_FlyingMan::baloons);
    t.field("man", &GX_FlyingMan::man);
    t.field("fallSpeed", &GX_FlyingMan::fallSpeed);
    t.field("groundMask", &GX_FlyingMan::groundMask);
    t.field("groundTag", &GX_FlyingMan::groundTag);
}

} // namespace rr
