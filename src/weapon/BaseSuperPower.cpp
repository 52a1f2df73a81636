/*
 * Runs a power from start to end and fires the extra projectiles it grants. Activate opens it, Use
 * counts a shot and then fires, and DeActivate closes it, called from the count in AddUsedCounts
 * or the clock in update. The burst power spreads extra gun shots over time in a sequence, while
 * the multi-shot power takes its bullets from the pool in one go.
 */
#include "weapon/BaseSuperPower.h"

#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "services/GX_ObjectPooler.h"
#include "weapon/RopeGun.h"
#include "weapon/RopeGunMover.h"

namespace rr {

void BaseSuperPower::Activate(GunMovement* gun) {
    if (UiManager::instance) UiManager::instance->ChangePowerSprite(icon);
    _usedCounts = 0;
    _activated = true;
    OnStart(gun);
}

void BaseSuperPower::DeActivate() {
    // Handlers run while _activated is still true; OnEnd runs after it is cleared.
    OnDeActivate.invoke();
    _activated = false;
    OnEnd();
}

void BaseSuperPower::AddUsedCounts() {
    if (!_activated || !useCountLimit) return;
    _usedCounts += 1;
    // The use that meets the limit ends the power: with countLimit 3, the third call deactivates
    // it.
    if (_usedCounts >= countLimit) DeActivate();
}

void BaseSuperPower::update() {
    if (!_activated || !useTimeLimit || _timer > timeLimit) return;
    _timer += Time::deltaTime();
    if (_timer >= timeLimit) DeActivate();
}

// --- Burst ---

void BurstSuperPower::Use(Rope*, RopeGun* gun) {
    if (!gun) return;
    // Counting comes first, so the last allowed use deactivates the power and still fires, because
    // OnFire does not check _activated.
    AddUsedCounts();
    OnFire(gun);
}

void BurstSuperPower::OnFire(RopeGun* gun) { startSequence(Burst(Ref<RopeGun>(gun))); }

Sequence BurstSuperPower::Burst(Ref<RopeGun> gun) {
    // The count is compared as a number, so 2.5 gives three extra shots.
    for (int fired = 0; static_cast<float>(fired) < burstCount; ++fired) {
        // The wait precedes each shot: with a 0.5 s delay and a count of 3, the shots come about
        // 0.5, 1.0 and 1.5 s after the use.
        co_await wait(delayBetweenShots);
        // The gun can be destroyed during a wait, so the reference is tested again for each shot.
        if (gun) gun->Shoot(true);
    }
}

// --- Multi-shot ---

void MultiShotSuperPower::Use(Rope*, RopeGun* gun) {
    if (!gun) return;
    AddUsedCounts();
    OnFire(gun);
}

void MultiShotSuperPower::OnFire(RopeGun* gun) {
    for (int k = 0; k < shotCount; ++k) {
        if (!GX_ObjectPooler::Instance) return;
        GameObject* bullet = GX_ObjectPooler::Instance->GetObject(ObjectPoolerInfo::ObjectType::Bullet_1);
        if (!bullet) continue;
        if (auto* mover = bullet->getComponent<RopeGunMover>()) mover->speed = bulletSpeed;
        Transform* muzzle = gun->firePoint.get();
        if (muzzle) {
            // Each axis gets its own whole-degree offset of up to 20 either way, so the bullets
            // scatter at random instead of forming an even fan.
            const Vec3 e = muzzle->eulerAngles() + Vec3(static_cast<float>(Random::range(-20, 20)),
                                                        static_cast<float>(Random::range(-20, 20)),
                                                        static_cast<float>(Random::range(-20, 20)));
            bullet->transform()->setPositionAndRotation(muzzle->position(), math::euler(e));
        }
        // Speed and pose are set before activation, so a reused bullet does not wake with those of
        // an earlier shot.
        bullet->setActive(true);
        gun->PlayShootSound();
    }
}

static void describeBase(TypeBuilder<BaseSuperPower>& t) {
    t.field("icon", &BaseSuperPower::icon);
    t.field("useTimeLimit", &BaseSuperPower::useTimeLimit);
    t.field("timeLimit", &BaseSuperPower::timeLimit);
    t.field("useCountLimit", &BaseSuperPower::useCountLimit);
    t.field("countLimit", &BaseSuperPower::countLimit);
}

RR_REGISTER_COMPONENT(BaseSuperPower, t) { describeBase(t); }
RR_REGISTER_COMPONENT(BurstSuperPower, t) {
    t.base<BaseSuperPower>();
    t.field("delayBetweenShots", &BurstSuperPower::delayBetweenShots);
    t.field("burstCount", &BurstSuperPower::burstCount);
}
RR_REGISTER_COMPONENT(MultiShotSuperPower, t) {
    t.base<BaseSuperPower>();
    t.field("shotCount", &MultiShotSuperPower::shotCount);
    t.field("bulletSpeed", &MultiShotSuperPower::bulletSpeed);
    t.action("ChangeTheSpeed", &MultiShotSuperPower::ChangeTheSpeed);
}

} // namespace rr
