/*
 * Gathers the bodies a nail touches and welds them to it with fixed joints. Trigger contacts fill
 * nailedObjects; Attach then joins what is held, either after a delay started in awake or, once a
 * wall is touched, in the next fixedUpdate. A wall contact also sets attachedToWall, which lets
 * Attach crack the wall and weld the nail to it. The attached flag makes the delayed pass give way
 * to a forced one that came first. A separate blast routine hits nearby enemies and pushes them
 * and barrels.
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
#include "props/GX_Wall.h"
#include "services/GX_CameraManager.h"
#include "services/GX_ObjectPooler.h"
#include "services/VibrationManager.h"
#include "weapon/PlayerManager.h"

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
    // Physics can no longer turn the nail, so the forward ray of castAtWall keeps its direction.
    if (rb) rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    startSequence(AttachAfterDelay());
}

void AttachedNail::start() {
    const GameManager* gm = GameManager::instance.get();
    const PlayerManager* loadout = PlayerManager::Instance.get();
    if (!nailRenderer || !gm || !loadout) return;
    // ProjectileId is used as an index into AllColor; an id outside it leaves the colour
    // unchanged.
    if (loadout->ProjectileId < 0 || loadout->ProjectileId >= static_cast<int>(gm->AllColor.size())) return;
    Material* m = nailRenderer->sharedMaterial();
    if (!m) return;
    const Color to = gm->AllColor[static_cast<std::size_t>(loadout->ProjectileId)];
    tween::to<Color>(nailRenderer.get(), [m] { return m->color; }, [m](Color c) { m->color = c; }, to, 0.05f);
}

Sequence AttachedNail::AttachAfterDelay() {
    co_await wait(kAttachDelay);
    // Does nothing if a wall contact has already forced the weld.
    Attach(false);
}

void AttachedNail::fixedUpdate() {
    // Waiting for this step lets contacts reported meanwhile join the same weld. Several wall
    // contacts before one step cause a single forced Attach.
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
            // Bodies without a prop component are taken; a prop is taken when its shouldbeNailed
            // flag is set. The search below keeps each body in the list once.
            if (!prop || prop->shouldbeNailed) {
                if (std::find(nailedObjects.begin(), nailedObjects.end(), Ref<RigidBody>(body)) == nailedObjects.end())
                    nailedObjects.emplace_back(body);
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

// A body that leaves before Attach is not welded; joints already made are left alone.
void AttachedNail::onTriggerExit(Collider& other) {
    RigidBody* body = other.gameObject()->getComponent<RigidBody>();
    if (!body) return;
    auto it = std::find(nailedObjects.begin(), nailedObjects.end(), Ref<RigidBody>(body));
    if (it != nailedObjects.end()) nailedObjects.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Welding

bool AttachedNail::castAtWall(RaycastHit& hit, GX_Wall*& wall) const {
    wall = nullptr;
    // raycastObject supplies the start point alone; the direction is the nail's own forward.
    // Success needs a hit on the Wall layer whose object carries GX_Wall, so a true result
    // guarantees a non-null wall.
    const Transform* origin = raycastObject ? raycastObject->transform() : transform();
    if (!Physics::raycast(origin->position(), transform()->forward(), kWallRayLength, hit, LayerMask::of({"Wall"})))
        return false;
    wall = hit.collider ? hit.collider->gameObject()->getComponent<GX_Wall>() : nullptr;
    return wall != nullptr;
}

// Can run twice on one nail: the delayed pass first, then a forced one after a later wall contact.
// The forced pass ignores the attached flag, and existing holds the joints made before it, so
// bodies already joined are not welded again.
void AttachedNail::Attach(bool attachAnyway) {
    std::vector<FixedJoint*> existing;
    gameObject()->getComponents(existing);
    if (!attachAnyway && attached) return;
    attached = true;

    for (const Ref<RigidBody>& held : nailedObjects) {
        RigidBody* b = held.get();
        if (!b) continue;
        if (Enemy* e = b->gameObject()->getComponentInParent<Enemy>()) {
            if (std::find(attachedEnemies.begin(), attachedEnemies.end(), Ref<Enemy>(e)) == attachedEnemies.end()) {
                attachedEnemies.emplace_back(e);
                GameObject* part = b->gameObject();
                if (part->compareTag("Body") || part->compareTag("Root")) {
                    e->isNailedToWall = attachedToWall;
                    if (attachedToWall) log::debug("nail pins \"{}\" to the wall", e->gameObject()->name);
                }
            }
            // Runs for each held enemy part, outside the once-per-enemy block, and depends on the
            // ray meeting a wall rather than on attachedToWall.
            RaycastHit hit;
            GX_Wall* wall = nullptr;
            if (castAtWall(hit, wall)) wall->CreateBlood(hit);
        }
        const bool joined = std::any_of(existing.begin(), existing.end(),
                                        [b](FixedJoint* j) { return j && j->connectedBody.get() == b; });
        if (!joined) gameObject()->addComponent<FixedJoint>()->connectedBody = b;
    }
    // Joints cannot move a kinematic body, so the nail is handed over to the physics simulation.
    if (rb) rb->setKinematic(false);

    if (!attachedToWall) return;
    RaycastHit hit;
    GX_Wall* wall = nullptr;
    if (!castAtWall(hit, wall)) return;
    wall->CreateCrack(hit);
    wall->objectsToDestroy.emplace_back(gameObject());
    auto* weld = gameObject()->addComponent<FixedJoint>();
    weld->connectedBody = wall->gameObject()->getComponent<RigidBody>();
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
            // Positioned before activation so the effect does not start at its old place.
            fx->transform()->setPosition(here);
            fx->setActive(true);
        }
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(1);
    std::vector<Collider*> near;
    Physics::overlapSphere(here, kBlastRadius, LayerMask::everything(), near);
    for (Collider* c : near) {
        RigidBody* body = c->gameObject()->getComponent<RigidBody>();
        Transform* p = c->transform()->parent();
        // Needs a body on the collider's own object and a parent: the enemy tag is read from the
        // parent, the barrel tag from the object itself, and anything else is passed over.
        if (!body || !p) continue;
        if (p->gameObject()->compareTag("Enemy")) {
            if (Enemy* e = p->gameObject()->getComponent<Enemy>()) e->MassiveImpact();
        } else if (!c->gameObject()->compareTag("Burrel")) {
            continue;
        }
        // Barrels are pushed like everything else; their own blast is theirs to start when hit.
        body->addExplosionForce(kBlastForce, here, kBlastRadius, kBlastUpwards, ForceMode::Force);
    }
}

// The template's references are registered; the contact lists and flags are left out as runtime
// state.
RR_REGISTER_COMPONENT(AttachedNail, t) {
    t.field("raycastObject", &AttachedNail::raycastObject);
    t.field("explosionSign", &AttachedNail::explosionSign);
    t.field("nailRenderer", &AttachedNail::nailRenderer);
}

} // namespace rr
