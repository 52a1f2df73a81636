/*
 * Turns a held press into aimed, rate-limited shots and moves the gun between firing and rest.
 * Each unpaused frame, a press aims the gun and calls Fire, which closes the inFire gate, starts
 * the cooldown sequence and calls Shoot; a release schedules the return to idle. Shoot launches a
 * pooled projectile from the muzzle, plays the kick and sound, and hands the shot to an active
 * super power. The loadout's gun mode decides whether the kick and idle are tweens or triggers
 * played through GX_GunAnimations.
 */
#include "weapon/RopeGun.h"

#include "level/GameManager.h"
#include "level/TutorialManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateReset.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/ui/EventSystem.h"
#include "services/GX_ObjectPooler.h"
#include "services/GameConstants.h"
#include "weapon/BaseSuperPower.h"
#include "weapon/GunMovement.h"
#include "weapon/PlayerManager.h"
#include "weapon/RopeGunMover.h"

namespace rr {

// --- Animation triggers ---

void GX_GunAnimations::awake() {
    // The first child with an Animator somewhere below it wins. If there is none, animator stays
    // empty and PlayAnimationTrigger does nothing.
    for (Transform* child : transform()->children())
        if (auto* a = child->gameObject()->getComponentInChildren<Animator>(true)) {
            animator = a;
            break;
        }
}

// Joins the kind and a random number into a trigger name: Fire with a draw of 2 gives "Fire2". The
// first entry of the type sets the range, and a type without an entry yields no trigger.
std::string GX_GunAnimations::GetAnimationTrigger(AnimationType type) const {
    for (const AnimationInfo& info : animations) {
        if (info.type != type) continue;
        const char* kind = type == AnimationType::Idle ? "Idle" : type == AnimationType::Fire ? "Fire" : "None";
        return kind + std::to_string(Random::range(0, info.maxCount));
    }
    return {};
}

void GX_GunAnimations::PlayAnimationTrigger(AnimationType type) {
    if (!animator) return;
    // Fire plays on every call because each shot needs its kick. Other types are skipped while
    // already current, so repeated idle requests do not restart the idle.
    if (type != AnimationType::Fire && type == currentAnimationType) return;
    currentAnimationType = type;
    const std::string trigger = GetAnimationTrigger(type);
    if (!trigger.empty()) animator->setTrigger(trigger);
}

// --- The gun ---

void RopeGun::start() {
    Transform* self = transform();
    if (!firePoint) {
        // Without an authored muzzle, the first grandchild's first child is used. If a level is
        // missing, firePoint stays null, and the aiming and shooting code checks for that.
        Transform* a = self->getChild(0);
        Transform* b = a ? a->getChild(0) : nullptr;
        firePoint = b ? b->getChild(0) : nullptr;
    }
    gunRecoil = self->getChild(0);
    inFire = false;
    MyTransform = self;
    // The rest pose is taken before aiming turns the gun. DoIdle returns to this rotation, and the
    // bob peaks 0.05 above this position.
    defaultRotation = self->localEulerAngles();
    _targetPosition = self->localPosition() + Vec3(0, 0.05f, 0);
    _camera = Camera::main();
    audioSource = gameObject()->getComponent<AudioSource>();
    gunAnimation = gameObject()->getComponent<GX_GunAnimations>();
    DoIdle();
    // A firedelay of 0.2 gives about 0.154 seconds, a little less than the cooldown at a
    // FireRateMultiplier of 1.
    delayIdleTime = firedelay / 1.3f;
}

// Turns the gun back to rest over 0.7 seconds and starts the bob or idle animation only when that
// turn completes. The callback checks its Ref because the gun may be gone by then.
void RopeGun::DoIdle() {
    Transform* self = transform();
    coreIdle = tween::localRotate(self, math::euler(defaultRotation), 0.7f).onComplete([self = Ref<RopeGun>(this)] {
        if (!self) return;
        const PlayerManager* loadout = PlayerManager::Instance.get();
        const GunMode mode = loadout ? loadout->gunMode : GunMode::UseTransform;
        if (mode == GunMode::UseTransform) {
            // One bob at a time: a new rest pose replaces the previous bob instead of stacking.
            self->idleBob_.kill();
            self->idleBob_ =
                tween::localMove(self->transform(), self->_targetPosition, 1.0f).setLoops(-1, LoopType::Yoyo);
        } else if (mode == GunMode::UseAnimation && self->gunAnimation) {
            self->gunAnimation->PlayAnimationTrigger(AnimationType::Idle);
        }
    });
}

void RopeGun::update() {
    if (GameManager::instance && GameManager::instance->pause) return;
    DetectMousePos();
}

void RopeGun::DetectMousePos() {
    if (Input::getMouseButton(0)) {
        // A press on a button must not also fire the gun behind it.
        if (EventSystem::isPointerOverUI()) return;
        // A return to rest still under way would otherwise keep turning the gun away from the aim.
        coreIdle.pause();
        if (_camera || Camera::main()) AimAt(AimPointUnder(Input::mousePosition()));
        Fire();
    } else if (Input::getMouseButtonUp(0)) {
        // Shoot hides the displayed bolt and only the release shows it again, so it stays hidden
        // while the button is held.
        if (fakeBullet) fakeBullet->setActive(true);
        startSequence(DelayIdle());
    }
}

// The ray starts at the camera, not the gun, so the result is what the player sees under the
// pointer. If nothing in aimLayers is hit, a point aimDistance along the ray keeps the aim
// defined.
Vec3 RopeGun::AimPointUnder(const Vec2& screen) const {
    Camera* cam = _camera ? _camera.get() : Camera::main();
    if (!cam) return transform()->position() + transform()->forward() * aimDistance;
    const Ray ray = cam->screenPointToRay(screen);
    RaycastHit hit;
    if (Physics::raycast(ray.origin, ray.direction, aimDistance, hit, aimLayers, QueryTriggerInteraction::Ignore))
        return hit.point;
    return ray.origin + math::normalized(ray.direction) * aimDistance;
}

void RopeGun::AimAt(const Vec3& target) {
    Transform* self = transform();
    self->lookAt(target);
    // The muzzle sits off the gun's pivot axis; shift the look point by that offset so the line
    // the projectile leaves on (from the muzzle, along the muzzle's forward) meets the target.
    // The offset turns with the gun, so a second pass takes up what the first one left.
    Transform* muzzle = firePoint.get();
    if (!muzzle) return;
    const Vec3 pivot = self->position();
    // For a target no farther from the pivot than the muzzle is, the correction has no sensible
    // line to work with, so the plain look stays.
    if (math::sqrMagnitude(target - pivot) <= math::sqrMagnitude(muzzle->position() - pivot)) return;
    for (int pass = 0; pass < 2; ++pass) {
        const Vec3 fwd = self->forward();
        const Vec3 fromPivot = muzzle->position() - pivot;
        // The part of the muzzle offset at right angles to the aim. With forward (0, 0, 1) and an
        // offset of (0.2, 0, 1) it is (0.2, 0, 0), so a target 10 ahead of the pivot is aimed at
        // as (-0.2, 0, 10).
        const Vec3 sideways = fromPivot - fwd * glm::dot(fromPivot, fwd);
        if (math::sqrMagnitude(sideways) < 1e-8f) return;
        self->lookAt(target - sideways);
    }
}

Sequence RopeGun::DelayIdle() {
    co_await wait(delayIdleTime);
    DoIdle();
}

void RopeGun::Fire() {
    if (inFire) return;
    PlayerManager* loadout = PlayerManager::Instance.get();
    // Counted here and not in Shoot, so shots made by calling Shoot directly do not report another
    // use.
    if (loadout && loadout->anySuperPowerActivated && GameManager::instance) GameManager::instance->PowerUse();
    inFire = true;
    startSequence(FireDelay());
    Shoot(false);
}

Sequence RopeGun::FireDelay() {
    // A firedelay of 0.2 with a multiplier of 2 reopens the gate after 0.1 seconds. The multiplier
    // is a divisor and must not be zero.
    co_await wait(firedelay / FireRateMultiplier);
    inFire = false;
}

// With ignoreSuperPowers set, the shot does not call the power's Use. A power that fires extra
// shots from Use needs this, or each of them would trigger Use again.
void RopeGun::Shoot(bool ignoreSuperPowers) {
    if (fakeBullet) fakeBullet->setActive(false);
    GX_ObjectPooler* pool = GX_ObjectPooler::Instance.get();
    if (!pool) return;
    GameObject* projectile = pool->GetObject(ObjectPoolerInfo::ObjectType::Bullet_1);
    RopeProjectile = projectile;
    if (!projectile) return;
    // The pose is set before activation, so the projectile does not become active where its last
    // flight ended.
    if (firePoint) projectile->transform()->setPositionAndRotation(firePoint->position(), firePoint->rotation());
    projectile->setActive(true);
    ++shotCount;
    Recoil();
    PlayShootSound();
    PlayerManager* loadout = PlayerManager::Instance.get();
    if (!ignoreSuperPowers && loadout && loadout->anySuperPowerActivated && loadout->selectedSuperPower) {
        // The speed is handed over before Use runs, so the power already has this gun's value.
        if (auto* multi = dynamic_cast<MultiShotSuperPower*>(loadout->selectedSuperPower.get()))
            multi->bulletSpeed = defaultBulletSpeed;
        loadout->selectedSuperPower->Use(nullptr, this);
    }
    // Set on every launch, because a pooled projectile may still carry the speed of an earlier
    // one.
    if (auto* mover = projectile->getComponent<RopeGunMover>()) mover->speed = defaultBulletSpeed;
    // The shot a tutorial step waits for: firing ends it. Extra shots of a power do not count.
    if (!ignoreSuperPowers)
        if (TutorialManager* tutorial = TutorialManager::instance.get(); tutorial && tutorial->isInTutorial)
            tutorial->StopActiveTutorial();
}

void RopeGun::Recoil() {
    const PlayerManager* loadout = PlayerManager::Instance.get();
    const GunMode mode = loadout ? loadout->gunMode : GunMode::UseTransform;
    if (mode == GunMode::UseTransform) {
        Transform* pivot = gunRecoil.get();
        if (!pivot) return;
        // A kick that starts while the last one is still out would take the raised pose as
        // its rest and the gun would creep upward shot by shot (burst shots overlap the
        // normal ones): the last kick is finished first, which brings the pivot back.
        tween::kill(pivot, true);
        const Vec3 kicked = pivot->localEulerAngles() - Vec3(40, 0, 0);
        // Two yoyo loops are one trip out and one back, 0.1 seconds each, so the pivot ends where
        // it began.
        tween::localRotate(pivot, math::euler(kicked), 0.1f).setLoops(2, LoopType::Yoyo).setEase(Ease::Linear);
        tween::localMoveAxis(pivot, 2, -0.3f, 0.1f).setLoops(2, LoopType::Yoyo).setEase(Ease::Linear);
    } else if (mode == GunMode::UseAnimation) {
        if (gunAnimation) gunAnimation->PlayAnimationTrigger(AnimationType::Fire);
    }
}

void RopeGun::PlayShootSound() {
    if (audioSource) audioSource->play();
}

// Gives a crossbow its visible loaded bolt; other gun types get none. The rig comes from the
// loadout, so the gun must already be the current one.
void RopeGun::AddRope() {
    PlayerManager* loadout = PlayerManager::Instance.get();
    GunMovement* rig = loadout ? loadout->GetCurrentGun() : nullptr;
    if (!rig || rig->type != GunType::Crossbow || !fakeBulletBlueprint) return;
    GameObject* bolt = instantiate(fakeBulletBlueprint, fakeBulletTransform.get());
    if (!bolt) return;
    if (firePoint) bolt->transform()->setPositionAndRotation(firePoint->position(), firePoint->rotation());
    bolt->transform()->setLocalScale(Vec3(5, 5, 6));
    fakeBullet = bolt;
}

RR_REGISTER_RECORD(AnimationInfo, t) {
    t.field("type", &AnimationInfo::type);
    t.field("maxCount", &AnimationInfo::maxCount);
}
RR_REGISTER_COMPONENT(GX_GunAnimations, t) { t.field("animations", &GX_GunAnimations::animations); }
RR_REGISTER_COMPONENT(RopeGun, t) {
    t.field("firePoint", &RopeGun::firePoint);
    t.field("firedelay", &RopeGun::firedelay);
    t.field("fakeBulletBlueprint", &RopeGun::fakeBulletBlueprint);
    t.field("fakeBulletTransform", &RopeGun::fakeBulletTransform);
    t.field("defaultBulletSpeed", &RopeGun::defaultBulletSpeed);
    t.field("multiShotChance", &RopeGun::multiShotChance);
    t.field("aimLayers", &RopeGun::aimLayers);
    t.field("aimDistance", &RopeGun::aimDistance);
    t.action("SetupFireDelay", &RopeGun::SetupFireDelay);
}

// The multiplier is static and outlives the scene's objects; without this reset, a changed fire
// rate would carry over into the next level.
RR_RESET_ON_SCENE_LOAD { RopeGun::FireRateMultiplier = 1; }

} // namespace rr
