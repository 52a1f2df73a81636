/*
 * Turns the trigger contacts of a flying projectile into game effects. Enabling the object clears
 * the state of its last flight, the contact handler then tests what was touched in a fixed order
 * (balloon, prop, box, barrel, key, weapon, character), and the first kind that matches after the
 * balloon step ends the flight. A contact that matches none leaves hit false, so the projectile
 * flies on and a later contact can still count. Movement belongs to the RopeGunMover, which is
 * told to stop on a hit; without one, the object is simply switched off.
 */
#include "weapon/Rope.h"

#include "enemies/BodyPart.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBaloonPart.h"
#include "enemies/EnemyRandomWeapon.h"
#include "enemies/Pandoll.h"
#include "level/GameManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "props/Barrel.h"
#include "props/GX_IntractableObject.h"
#include "props/GX_Wall.h"
#include "services/GX_ObjectPooler.h"
#include "services/VibrationManager.h"
#include "weapon/BaseSuperPower.h"
#include "weapon/GX_SuperPowerData.h"
#include "weapon/PlayerManager.h"
#include "weapon/RopeGunMover.h"

namespace rr {

void Rope::awake() {
    // Scales are stored by child index, so the order of the children must stay the same between
    // here and onEnable, which writes them back.
    startChildScales.clear();
    for (Transform* child : transform()->children()) startChildScales.push_back(child->localScale());
    rb = gameObject()->getComponent<RigidBody>();
    nearby_.reserve(kNearbyRoom);
    ropGunMover = gameObject()->getComponentInParent<RopeGunMover>();
    MeshRenderer* own = gameObject()->getComponent<MeshRenderer>();
    if (!own) own = gameObject()->getComponentInChildren<MeshRenderer>(true);
    if (own && own->sharedMaterial()) MyColor = own->sharedMaterial()->color;
}

// Runs at each launch of a reused projectile. Without the reset, hit would still be true from the
// last flight and contacts would be ignored after the balloon step.
void Rope::onEnable() {
    hit = false;
    pole.reset();
    collisionCount = 0;
    powerAlreadyInstantiated = false;
    currentTTl = maxTTL;
    if (rb) {
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
    }
    const auto& children = transform()->children();
    // The double bound leaves children added since awake alone, as they have no stored scale. A
    // child that carries a camera keeps its present scale.
    for (std::size_t k = 0; k < children.size() && k < startChildScales.size(); ++k)
        if (!children[k]->gameObject()->getComponent<VirtualCamera>()) children[k]->setLocalScale(startChildScales[k]);
}

void Rope::start() {
    GX_Vibration::Vibrate(1);
    const GameManager* gm = GameManager::instance.get();
    const PlayerManager* loadout = PlayerManager::Instance.get();
    // The id comes from the saved loadout, so it is checked against the colour list before it is
    // used as an index.
    if (nailRenderer && gm && loadout && loadout->ProjectileId >= 0 &&
        loadout->ProjectileId < static_cast<int>(gm->AllColor.size())) {
        // The tint is written to the shared material, so everything drawn with that material
        // changes colour too.
        if (Material* m = nailRenderer->sharedMaterial()) {
            const Color to = gm->AllColor[static_cast<std::size_t>(loadout->ProjectileId)];
            tween::to<Color>(nailRenderer.get(), [m] { return m->color; }, [m](Color c) { m->color = c; }, to, 0.05f);
        }
    }
}

void Rope::update() {
    // Ends a flight that hit nothing. With maxTTL 10, the object goes inactive once ten seconds of
    // frame time have been taken off.
    currentTTl -= Time::deltaTime();
    if (currentTTl <= 0) gameObject()->setActive(false);
}

void Rope::done() {
    if (ropGunMover)
        ropGunMover->Des();
    else
        gameObject()->setActive(false);
}

// A wall that is not yet breaking keeps a nail where the shot struck: a little toward the rig and
// at a slightly random height, so that nails in one spot do not stack exactly.
void Rope::plantNail(GX_IntractableObject* prop) {
    GX_Wall* wall = dynamic_cast<GX_Wall*>(prop);
    if (!wall || !ropGunMover || ropGunMover->LockedRope.empty()) return;
    // The last hit before the wall breaks leaves no nail. With hitsToDestroy 3, nails are planted
    // at counts 0 and 1, and at count 2 this returns.
    if (wall->cracksCreated >= wall->hitsToDestroy - 1) return;
    wall->cracksCreated += 1;
    const Vec3 at = transform()->position() + Vec3(0, Random::range(-kNailHeightJitter, kNailHeightJitter), kNailSetBack);
    wall->PlantNail(ropGunMover->LockedRope[0], at, transform()->rotation());
}

void Rope::onTriggerEnter(Collider& contact) {
    Collider* c = &contact;
    GameObject* go = c->gameObject();

    // Trigger volumes of props and other projectiles are not targets.
    if ((go->getComponent<GX_IntractableObject>() && c->isTrigger) || go->getComponent<Rope>()) return;

    // Balloons pop on every contact, even after a hit; a balloon tied to a body part stands for it.
    EnemyBaloonPart* balloon = go->getComponent<EnemyBaloonPart>();
    // From here c may be the collider of the tied body part, while go stays the balloon until it
    // is read again from c below.
    if (balloon) {
        if (GameObject* tied = balloon->tiedPart())
            if (Collider* partCollider = tied->getComponent<Collider>()) c = partCollider;
        balloon->Explode(0, 1);
    }
    // Comes after the balloon step, so a spent projectile still pops balloons but does nothing
    // else.
    if (hit) return;
    // The first contact of every flight is the rig the projectile leaves from; it is not counted.
    if (collisionCount++ == 0) return;
    // Disarms the mover's two-second return, even if this contact turns out to be no target. A
    // projectile that flies on is then ended by the countdown in update.
    if (ropGunMover) ropGunMover->dis = false;
    go = c->gameObject();
    if (go->compareTag("Player")) return;

    PlayerManager* loadout = PlayerManager::Instance.get();
    // True only with a loadout present, which is why the use of the selected power at the end
    // needs no further null check on loadout.
    const bool powerActive = loadout && loadout->anySuperPowerActivated;
    if (powerActive) {
        powerAlreadyInstantiated = true;
        if (GX_ObjectPooler* pool = GX_ObjectPooler::Instance.get())
            if (GameObject* fx = pool->GetObject(ObjectPoolerInfo::ObjectType::Power_Effect)) {
                fx->transform()->setPosition(transform()->position());
                fx->setActive(true);
            }
    }

    if (GX_IntractableObject* prop = go->getComponent<GX_IntractableObject>()) {
        // Switched off before the prop reacts. plantNail can still read the position and rotation
        // afterwards, since the object is inactive, not destroyed.
        gameObject()->setActive(false);
        hit = true;
        prop->HitObject(this);
        if (ropGunMover) ropGunMover->stop();
        plantNail(prop);
        return;
    }

    // hit is set before the target reacts, so contacts that the reaction causes stop at the check
    // above.
    auto stopHere = [this] {
        hit = true;
        if (ropGunMover) ropGunMover->stop();
    };
    if (go->compareTag("Box")) {
        stopHere();
        // The search picks bodies within 2 units, well inside the blast radius of 10 passed below.
        // Kinematic bodies are skipped, since forces do not move them.
        Physics::overlapSphere(transform()->position(), 2.0f, LayerMask::everything(), nearby_);
        for (Collider* n : nearby_) {
            RigidBody* body = n->gameObject()->getComponent<RigidBody>();
            if (body && !body->isKinematic)
                body->addExplosionForce(500, transform()->position(), 10, 1, ForceMode::Force);
        }
        done();
        return;
    }
    if (go->compareTag(BURREL)) {
        stopHere();
        if (Barrel* barrel = go->getComponent<Barrel>()) barrel->Hit();
        done();
        return;
    }
    if (go->compareTag("PandollKey")) {
        stopHere();
        if (Transform* parent = go->transform()->parent())
            if (Pandoll* target = parent->gameObject()->getComponent<Pandoll>()) target->Shot();
        done();
        return;
    }
    if (go->compareTag("Weapon")) {
        stopHere();
        // The weapon is looked for on the first child, then on the holder. A holder without
        // children just stops the projectile.
        if (go->transform()->childCount() > 0) {
            auto* weapon = go->transform()->getChild(0)->gameObject()->getComponent<EnemyRandomWeapon>();
            // A holder that is itself tagged (its children are the weapon models) carries it.
            if (!weapon) weapon = go->getComponent<EnemyRandomWeapon>();
            if (weapon) weapon->ReleaseWeapon();
        }
        done();
        return;
    }
    // Body parts are recognised by the tag of their direct parent. Anything else falls through
    // here without counting as a hit.
    Transform* parent = go->transform()->parent();
    if (!parent || !(parent->gameObject()->compareTag(ENEMY) || parent->gameObject()->compareTag("Hostage"))) return;

    // A body part of a character.
    stopHere();
    // For a balloon that is not the main one, popping is the whole effect. A main balloon goes on
    // to hurt the part it is tied to.
    if (balloon && !balloon->isMainBalloon) {
        done();
        return;
    }
    joint = root = head = false;
    Enemy* e = go->getComponentInParent<Enemy>();
    if (!e) {
        done();
        return;
    }
    if (e->isHostage) {
        e->dead = true;
        log::info("hostage hit: {} (stop {})", e->gameObject()->name, e->PositionIndex);
    }
    GameManager* gm = GameManager::instance.get();
    GX_SuperPowerData* powers = gm ? gm->_SuperPowerData.get() : nullptr;
    // Comes before the reaction of the part that was struck, and applies whichever part it was.
    if (powers && powers->defualtPower) e->MassiveImpact();

    const std::string& tag = go->tag;
    if (tag == "HandR" || tag == "HandL") {
        e->HandHit(go->transform(), tag, go->name, MyColor);
    } else if (tag == "FootR" || tag == "FootL") {
        e->FootHit(go->transform(), tag, go->name, MyColor);
    } else if (tag == "Head") {
        // The head shot needs the joint, but the hit is recorded as a head hit even without one.
        if (auto* j = go->getComponent<ConfigurableJoint>()) e->HeadShot(transform(), j, MyColor);
        head = true;
    } else if (tag == "Body") {
        e->Hit(go->transform(), go->getComponent<ConfigurableJoint>(), MyColor);
        root = go->name == APR_Root;
        joint = true;
    } else if (tag == "Root") {
        e->HitRoot();
    }

    // The same impulse goes to each body part found in the table, not just the struck one, so
    // lighter parts gain more speed. Without power data the force is 0 and the push adds nothing.
    const float force = powers ? powers->currentSuperPower.powerForce : 0.0f;
    const Vec3 push = transform()->forward() * force;
    for (int k = 0; k < kPartTableSize; ++k)
        if (RigidBody* body = partEntry(e->rb, partAt(k))) body->addForce(push, ForceMode::Impulse);

    // Used before done(), while the projectile has not yet been put away.
    if (powerActive && loadout->selectedSuperPower) loadout->selectedSuperPower->Use(this, nullptr);
    done();
}

// The quoted names are the keys used by scene files, so renaming one here also means changing the
// levels that set it.
RR_REGISTER_COMPONENT(Rope, t) {
    t.field("nailRenderer", &Rope::nailRenderer);
    t.field("maxTTL", &Rope::maxTTL);
    t.field("radius", &Rope::radius);
    t.field("PoleLayer", &Rope::PoleLayer);
}

} // namespace rr
