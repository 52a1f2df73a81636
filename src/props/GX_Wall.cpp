#include "props/GX_Wall.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"
#include "props/WallDecals.h"
#include "weapon/AttachedNail.h"
#include "weapon/GunMovement.h"

#include <algorithm>

namespace rr {

namespace {
// Decals stand this far off the hit point on every axis, one pair member on each side.
constexpr float kDecalOffset = 0.05f;
// Scale factors of crack and blood decals.
constexpr float kCrackMinScale = 2.0f, kCrackMaxScale = 4.0f;
constexpr float kBloodMinScale = 0.25f, kBloodMaxScale = 1.75f;
// The door's splat: its offset on every axis and its scale factors.
constexpr float kDoorBloodOffset = -0.2f;
constexpr float kDoorBloodMinScale = 0.25f, kDoorBloodMaxScale = 2.5f;
// The broken pieces fade out over the end of their flight.
constexpr float kBrokenFadeSeconds = 0.6f;

const std::string& pick(const std::vector<std::string>& names) {
    static const std::string none;
    if (names.empty()) return none;
    return names[static_cast<std::size_t>(Random::range(0, static_cast<int>(names.size())))];
}

// The decal's back (-Z, the side a quad shows) turned onto the normal, so it faces out of the
// surface; then spun about the normal through the hit point by a whole number of degrees.
void placeDecal(GameObject* decal, const RaycastHit& hit, float scale) {
    Transform* tr = decal->transform();
    const Vec3 s = tr->localScale();
    tr->setLocalScale(Vec3(s.x * scale, s.y * scale, s.z));
    tr->rotateAround(hit.point, hit.normal, static_cast<float>(Random::range(0, 359)));
}

Quat decalRotation(const RaycastHit& hit) { return math::fromToRotation(Vec3(0, 0, -1), hit.normal); }
} // namespace

void GX_Wall::start() {
    shouldbeNailed = true;
    stockDecals();
    keepCopies();
}

void GX_Wall::keepCopies() {
    if (keptHolder) return;
    const int nails = nailBlueprint ? std::max(0, hitsToDestroy - 1) : 0;
    if (!brokenWallBlueprint && nails == 0) return;
    // The holder is woken once, with all it keeps made: the nails' welds are added after each
    // nail is, and the physics world keeps a record for every joint it finds at that waking.
    Runtime& rt = Runtime::get();
    GameObject* holder = rt.createStagedObject(gameObject()->name + " (kept copies)");
    holder->setActive(false);
    keptHolder = holder;
    if (brokenWallBlueprint) {
        if (GameObject* copy = instantiate(brokenWallBlueprint, holder->transform())) {
            keptBrokenWall = copy;
            // The pieces fade through material instances of their own: made now, not as they fade.
            renderersKept_.clear();
            copy->getComponentsInChildren(renderersKept_, true);
            for (MeshRenderer* r : renderersKept_) r->materialInstances();
            renderersKept_.clear();
            keptFade_ = FadeBrokenPieces(Ref<GameObject>(copy));
        }
    }
    keptNails.clear();
    keptNails.reserve(static_cast<std::size_t>(nails));
    for (int k = 0; k < nails; ++k) {
        GameObject* nail = instantiate(nailBlueprint, holder->transform());
        if (!nail) break;
        if (auto* n = nail->getComponent<AttachedNail>()) n->KeepRoom();
        keptNails.emplace_back(nail);
    }
    objectsToDestroy.reserve(objectsToDestroy.size() + static_cast<std::size_t>(nails) * AttachedNail::kKeptWelds);
    // Each nail cracks the wall as it reaches it; a crack sounds on a source of its own.
    crackSounds_.keep(*this, nails);
    // Filled once and emptied only to give the list its room: the break walks the colliders again.
    collidersKept_.clear();
    gameObject()->getComponents(collidersKept_);
    collidersKept_.clear();
    // Each copy becomes a root of the scene as it is shown.
    if (Scene* scene = gameObject()->scene()) scene->keepRoomForRoots(keptNails.size() + (keptBrokenWall ? 1 : 0));
    rt.commitStaged(holder);
}

GameObject* GX_Wall::showKept(GameObject* copy, const Vec3& position, const Quat& rotation) {
    Transform* t = copy->transform();
    t->setLocalPositionAndRotation(position, rotation);
    t->setParent(nullptr, false); // out of the switched-off holder: its hooks run now
    return copy;
}

GameObject* GX_Wall::PlantNail(const TemplateRef& blueprint, const Vec3& position, const Quat& rotation) {
    while (blueprint && blueprint == nailBlueprint && !keptNails.empty()) {
        GameObject* nail = keptNails.back().get();
        keptNails.pop_back();
        if (nail) return showKept(nail, position, rotation);
    }
    return instantiate(blueprint, position, rotation);
}

void GX_Wall::stockDecals() {
    decals_ = WallDecals::ofScene();
    decals_->stock(splashTexturesNames);
    decals_->stock(bloodTexturesNames);
}

GunMovement* GX_Wall::activeRig() {
    if (!movement || !movement->gameObject()->activeInHierarchy()) movement = findObjectOfType<GunMovement>();
    return movement.get();
}

// ---------------------------------------------------------------------------------------------
// Holding the rig

void GX_Wall::update() {
    GunMovement* rig = activeRig();
    if (!rig || !active || cameraFocused) return;
    if (rig->i < positionIndex + 1 || !rig->move) return;
    rig->LookAtMe(gameObject(), kLookSeconds);
    cameraFocused = true;
    rig->ShouldStop = false;
    rig->heldBy = Ref<GameObject>(gameObject());
}

// ---------------------------------------------------------------------------------------------
// Hits and the break

void GX_Wall::HitObject(Rope*) {
    hitsTaken += 1;
    if (hitsTaken < hitsToDestroy) return;
    Break();
}

void GX_Wall::Break() {
    // The tutorial, when one runs, stops its active step from here.
    OnWallBreak.invoke(this);
    Transform* self = transform();
    if (brokenWallBlueprint) {
        GameObject* kept = keptBrokenWall.get();
        keptBrokenWall = nullptr;
        GameObject* broken = kept ? showKept(kept, self->position(), self->rotation())
                                  : instantiate(brokenWallBlueprint, self->position(), self->rotation());
        if (broken) {
            broken->transform()->setLocalScale(self->localScale());
            for (Transform* piece : broken->transform()->children()) {
                RigidBody* body = piece->gameObject()->getComponent<RigidBody>();
                if (!body) {
                    log::warningOn(piece->gameObject(), "a broken wall piece has no rigid body (wall \"{}\")",
                                   gameObject()->name);
                    continue;
                }
                const Vec3 away = math::normalized(piece->position() - self->position());
                body->addForce(away * ForceAmount, ForceMode::Force);
            }
            brokenWall = broken;
            startSequence(kept && keptFade_.valid() ? std::move(keptFade_) : FadeBrokenPieces(Ref<GameObject>(broken)));
            destroy(broken, kBrokenSeconds);
        }
    } else {
        log::warningOn(gameObject(), "the wall has no broken copy (brokenWallBlueprint)");
    }
    for (auto& o : objectsToDestroy)
        if (o) destroy(o.get());
    objectsToDestroy.clear();
    // Nails not planted (the wall broke by other means) go with their holder.
    keptNails.clear();
    if (keptHolder) destroy(keptHolder.get());
    keptHolder = nullptr;
    if (decals_) decals_->takeBack(this);
    if (auto* r = gameObject()->getComponent<MeshRenderer>()) r->setEnabled(false);
    // The templates give walls a mesh collider; whatever solid shape a wall has stops shots no more.
    collidersKept_.clear();
    gameObject()->getComponents(collidersKept_);
    for (Collider* c : collidersKept_)
        if (!c->isTrigger) c->setEnabled(false);
    collidersKept_.clear();
    tn = 0;
    doReturn = false;
    active = false;
    if (GunMovement* rig = activeRig()) {
        rig->ShouldStop = true;
        if (rig->heldBy.get() == gameObject()) rig->heldBy = {};
    }
}

Sequence GX_Wall::FadeBrokenPieces(Ref<GameObject> broken) {
    co_await wait(kBrokenSeconds - kBrokenFadeSeconds);
    if (!broken) co_return;
    std::vector<MeshRenderer*>& renderers = renderersKept_;
    renderers.clear();
    broken->getComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) {
        for (const MaterialRef& m : r->materialInstances()) {
            if (!m) continue;
            m->shader = ShaderKind::Transparent;
            Material* mat = m.get();
            tween::to<float>(broken.get(), [mat] { return mat->color.a; }, [mat](float a) { mat->color.a = a; }, 0.0f,
                             kBrokenFadeSeconds);
        }
        r->castShadows = false;
    }
    renderers.clear();
}

// ---------------------------------------------------------------------------------------------
// Cracks and blood

void GX_Wall::placeDecalPair(const std::string& templateName, const RaycastHit& hit, float minScale, float maxScale) {
    // A wall made in play (not started yet) stocks its decals at the first hit.
    if (!decals_) stockDecals();
    for (float o : {-kDecalOffset, kDecalOffset}) {
        GameObject* decal = decals_->show(templateName, this, hit.point + Vec3(o), decalRotation(hit));
        if (!decal) return;
        placeDecal(decal, hit, Random::range(minScale, maxScale));
    }
}

void GX_Wall::CreateCrack(const RaycastHit& hit) {
    placeDecalPair(pick(splashTexturesNames), hit, kCrackMinScale, kCrackMaxScale);
    AudioClipRef clip = Resources::load<AudioClip>(pick(wallCrackSoundClipNames));
    crackSounds_.play(*this, clip, 0.5f);
}

// Blood goes with the wall when it breaks: left behind, it would hang in the air where the
// wall stood.
void GX_Wall::CreateBlood(const RaycastHit& hit) {
    const int groups = Random::range(1, 3) + 2;
    for (int g = 0; g < groups; ++g) placeDecalPair(pick(bloodTexturesNames), hit, kBloodMinScale, kBloodMaxScale);
}

void GX_Door::CreateBlood(const RaycastHit& hit) {
    const int n = Random::range(1, 5) + 2;
    for (int k = 0; k < n; ++k) {
        TemplateRef t = Resources::loadTemplate(pick(bloodTexturesNames));
        if (!t) continue;
        const Vec3 at = hit.point + Vec3(kDoorBloodOffset);
        GameObject* decal = instantiate(t, at, decalRotation(hit));
        if (!decal) continue;
        placeDecal(decal, hit, Random::range(kDoorBloodMinScale, kDoorBloodMaxScale));
        log::info("Blood --> ({}, {}, {})", hit.point.x, hit.point.y, hit.point.z);
    }
}

RR_REGISTER_COMPONENT(GX_Wall, t) {
    t.base<GX_IntractableObject>();
    t.field("splashTexturesNames", &GX_Wall::splashTexturesNames);
    t.field("bloodTexturesNames", &GX_Wall::bloodTexturesNames);
    t.field("wallCrackSoundClipNames", &GX_Wall::wallCrackSoundClipNames);
    t.field("hitsToDestroy", &GX_Wall::hitsToDestroy);
    t.field("brokenWallBlueprint", &GX_Wall::brokenWallBlueprint);
    t.field("nailBlueprint", &GX_Wall::nailBlueprint);
    t.field("ForceAmount", &GX_Wall::ForceAmount);
    t.field("timeToWait", &GX_Wall::timeToWait);
}
RR_REGISTER_COMPONENT(GX_Door, t) { t.field("bloodTexturesNames", &GX_Door::bloodTexturesNames); }

} // namespace rr
