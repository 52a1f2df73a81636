/*
 * Collects the bodies that a flying nail touches and fixes them to it with joints, and to a wall
 * if it reaches one. Trigger callbacks fill and prune the list of held bodies; a welding pass then
 * runs over that list, once after a short delay and again in the fixed step after a wall is
 * touched. Joints come from a list whose first weldsInUse_ entries have been handed out and whose
 * remaining ones are disabled spares. The blast at the end is a separate path that uses neither
 * the held bodies nor the joints.
 */
#include "weapon/AttachedNail.h"

#include "enemies/Enemy.h"
#include "level/GX_LevelInfo.h"
#include "level/GameManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "props/Barrel.h"
#include "props/GX_Wall.h"
#include "services/GX_CameraManager.h"
#include "services/GX_ObjectPooler.h"
#include "services/VibrationManager.h"
#include "weapon/PlayerManager.h"
#include "services/GameConstants.h"

#include <algorithm>

namespace rr {

namespace {
// The special power blast: its reach, its push and the push's lift.
constexpr float kBlastRadius = 10.0f;
constexpr float kBlastForce = 1200.0f;
constexpr float kBlastUpwards = 20.0f;
constexpr float kBlastDelay = 0.5f;
} // namespace

void AttachedNail::awake() {
    nailedObjects.clear();
    attachedEnemies.clear();
    rb = gameObject()->getComponent<RigidBody>();
    // Physics may move the nail but not turn it, so contacts cannot change the forward direction
    // that castAtWall casts along.
    if (rb) rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    startSequence(AttachAfterDelay());
}

// Makes the joints ahead of the first weld, disabled so that they hold nothing yet. The loop
// starts at the present size, so a second call adds no more joints.
void AttachedNail::KeepRoom() {
    nailedObjects.reserve(kKeptHeld);
    attachedEnemies.reserve(kKeptHeld);
    welds.reserve(kKeptWeldedBodies + kKeptWelds);
    for (int k = static_cast<int>(welds.size()); k < kKeptWeldedBodies + kKeptWelds; ++k) {
        auto* j = gameObject()->addComponent<FixedJoint>();
        j->setEnabled(false);
        welds.emplace_back(j);
    }
}

FixedJoint* AttachedNail::weldTo(RigidBody* body) {
    // Takes the next spare, stepping over entries whose joint no longer exists; these count as
    // used and are not tried again.
    FixedJoint* j = nullptr;
    while (weldsInUse_ < welds.size() && !j) j = welds[weldsInUse_++].get();
    if (j) {
        j->setEnabled(true);
    } else {
        j = gameObject()->addComponent<FixedJoint>();
        welds.emplace_back(j);
        // The spares have run out here, so the new last entry is in use too and the count equals
        // the list's size.
        weldsInUse_ = welds.size();
    }
    j->connectedBody = body;
    return j;
}

// Looks only at the first `madeBefore` joints. Attach passes the count from before its own welds,
// which is enough because the held list has no duplicates.
bool AttachedNail::weldedTo(const RigidBody* body, std::size_t madeBefore) const {
    for (std::size_t k = 0; k < madeBefore && k < welds.size(); ++k)
        if (welds[k] && welds[k]->connectedBody.get() == body) return true;
    return false;
}

void AttachedNail::start() {
    const GameManager* gm = GameManager::instance.get();
    const PlayerManager* loadout = PlayerManager::Instance.get();
    if (!nailRenderer || !gm || !loadout) return;
    // An id outside the colour table leaves the nail's material as it is.
    if (loadout->ProjectileId < 0 || loadout->ProjectileId >= static_cast<int>(gm->AllColor.size())) return;
    Material* m = nailRenderer->sharedMaterial();
    if (!m) return;
    const Color to = gm->AllColor[static_cast<std::size_t>(loadout->ProjectileId)];
    // The tween writes to the shared material, so other renderers using it change colour as well.
    tween::to<Color>(nailRenderer.get(), [m] { return m->color; }, [m](Color c) { m->color = c; }, to, 0.05f);
}

Sequence AttachedNail::AttachAfterDelay() {
    co_await wait(kAttachDelay);
    Attach(false);
}

void AttachedNail::fixedUpdate() {
    // One pass serves however many walls were touched since the last fixed step, and bodies
    // collected in the meantime are welded in it too.
    if (!forcedAttachPending_) return;
    forcedAttachPending_ = false;
    Attach(true);
}

// ---------------------------------------------------------------------------------------------
// Collecting

void AttachedNail::onTriggerEnter(Collider& other) {
    if (!other.isTrigger) {
        GameObject* go = other.gameObject();
        if (RigidBody* body = go->getComponent<RigidBody>()) {
            GX_IntractableObject* prop = go->getComponent<GX_IntractableObject>();
            // A body without a prop component is always taken; a prop decides for itself through
            // its flag.
            if (!prop || prop->shouldbeNailed) {
                // A body with several colliders can enter more than once but is held once.
                if (std::find(nailedObjects.begin(), nailedObjects.end(), Ref<RigidBody>(body)) == nailedObjects.end()) {
                    // Bodies removed from play while held leave no exit: their entries are
                    // empty. Dropped before the list would grow (the others keep their order).
                    if (nailedObjects.size() == nailedObjects.capacity())
                        std::erase_if(nailedObjects, [](const Ref<RigidBody>& r) { return !r; });
                    nailedObjects.emplace_back(body);
                }
            }
            if (GX_Wall* wall = go->getComponent<GX_Wall>()) {
                wall->shouldbeNailed = true;
                attachedToWall = true;
                forcedAttachPending_ = true;
            }
            if (go->getComponent<ConfigurableJoint>()) enemy = go->getComponentInParent<Enemy>();
        }
    }
    // Whatever the nail touched, the camera comes back to the gameplay view.
    GX_CameraManager* cams = GX_CameraManager::instance.get();
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    if (cams && !cams->isMainCamera() && info && info->mainVirtualCamera)
        cams->ChangeVirtualCamera(info->mainVirtualCamera.get(), true);
}

void AttachedNail::onTriggerExit(Collider& other) {
    RigidBody* body = other.gameObject()->getComponent<RigidBody>();
    if (!body) return;
    // Only the list forgets the body: a weld already made to it stays, and later passes still find
    // it through weldedTo.
    auto it = std::find(nailedObjects.begin(), nailedObjects.end(), Ref<RigidBody>(body));
    if (it != nailedObjects.end()) nailedObjects.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Welding

bool AttachedNail::castAtWall(RaycastHit& hit, GX_Wall*& wall) const {
    wall = nullptr;
    // The ray may start at a separate object, but its direction is the nail's own forward.
    const Transform* origin = raycastObject ? raycastObject->transform() : transform();
    if (!Physics::raycast(origin->position(), transform()->forward(), kWallRayLength, hit, LayerMask::of({"Wall"})))
        return false;
    wall = hit.collider ? hit.collider->gameObject()->getComponent<GX_Wall>() : nullptr;
    // A hit on the Wall layer counts only if the object hit carries a GX_Wall itself; on true,
    // `wall` is therefore not null.
    return wall != nullptr;
}

void AttachedNail::Attach(bool attachAnyway) {
    // Welds made by earlier passes; those this pass makes are not looked at again.
    const std::size_t earlier = weldsInUse_;
    // The delayed pass does nothing if a forced one came first; a forced pass always runs.
    // Example: the delayed pass welds bodies A and B, then a wall is touched with C also held. The
    // forced pass starts with `earlier` at 2, skips A and B, gives C the third joint and, if the
    // ray finds the wall, uses the fourth for it.
    if (!attachAnyway && attached) return;
    attached = true;

    for (const Ref<RigidBody>& held : nailedObjects) {
        RigidBody* b = held.get();
        if (!b) continue;
        if (Enemy* e = b->gameObject()->getComponentInParent<Enemy>()) {
            // Entered once per enemy, for the first of its held parts in list order, so several
            // limbs on one nail ask for one blood mark.
            if (std::find(attachedEnemies.begin(), attachedEnemies.end(), Ref<Enemy>(e)) == attachedEnemies.end()) {
                attachedEnemies.emplace_back(e);
                GameObject* part = b->gameObject();
                if (part->compareTag("Body") || part->compareTag("Root")) {
                    e->isNailedToWall = attachedToWall;
                    if (attachedToWall) log::debug("nail pins \"{}\" to the wall", e->gameObject()->name);
                }
            }
            RaycastHit hit;
            GX_Wall* wall = nullptr;
            if (castAtWall(hit, wall)) wall->CreateBlood(hit);
        }
        if (!weldedTo(b, earlier)) weldTo(b);
    }
    // Comes after the welds, so a nail that was kinematic is handed to physics with its bodies
    // already joined.
    if (rb) rb->setKinematic(false);

    if (!attachedToWall) return;
    RaycastHit hit;
    GX_Wall* wall = nullptr;
    // Touching a wall is not enough: the ray must also find one ahead, since the crack needs the
    // hit.
    if (!castAtWall(hit, wall)) return;
    wall->CreateCrack(hit);
    wall->objectsToDestroy.emplace_back(gameObject());
    weldTo(wall->gameObject()->getComponent<RigidBody>());
}

// ---------------------------------------------------------------------------------------------
// The special power blast (nothing starts it unless a nail's template asks for it)

Sequence AttachedNail::MassiveExplosionAfterSomeTime() {
    co_await wait(kBlastDelay);
    SpecialPowerDamage();
    if (explosionSign) explosionSign->setActive(false);
}

void AttachedNail::SpecialPowerDamage() {
    const Vec3 here = transform()->position();
    if (GX_ObjectPooler* pool = GX_ObjectPooler::Instance.get())
        if (GameObject* fx = pool->GetObject(ObjectPoolerInfo::ObjectType::SpecialPower_Effect)) {
            // Placed before it is switched on, so the effect does not start at its previous
            // position.
            fx->transform()->setPosition(here);
            fx->setActive(true);
        }
    VibrationManager::DoVibrateOnLevel(vibration::Medium);
    Physics::overlapSphere(here, kBlastRadius, LayerMask::everything(), nearby_);
    for (Collider* c : nearby_) {
        RigidBody* body = c->gameObject()->getComponent<RigidBody>();
        Transform* p = c->transform()->parent();
        // The enemy test below reads the direct parent, so a collider without one is passed over.
        if (!body || !p) continue;
        if (p->gameObject()->compareTag("Enemy")) {
            // The loop goes by collider, so an enemy gets this call once for each part in reach
            // that has a body and sits directly under it.
            if (Enemy* e = p->gameObject()->getComponent<Enemy>()) e->MassiveImpact();
        } else if (c->gameObject()->compareTag(Barrel::BURREL)) {
            // A barrel in reach goes off too (once: a barrel already exploding ignores the hit).
            if (Barrel* barrel = c->gameObject()->getComponent<Barrel>()) barrel->Hit();
        } else {
            // Other bodies in reach are not pushed.
            continue;
        }
        body->addExplosionForce(kBlastForce, here, kBlastRadius, kBlastUpwards, ForceMode::Force);
    }
}

RR_REGISTER_COMPONENT(AttachedNail, t) {
    t.field("raycastObject", &AttachedNail::raycastObject);
    t.field("explosionSign", &AttachedNail::explosionSign);
    t.field("nailRenderer", &AttachedNail::nailRenderer);
}

} // namespace rr
