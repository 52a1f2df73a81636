#pragma once
// Super powers: components that change what each shot does while they run. The burst power fires
// extra shots after each shot; the multi-shot power fires a fan of extra projectiles with it.
// A power ends by its own count or time limit.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/Sprite.h"

namespace rr {

class GunMovement;
class Rope;
class RopeGun;

class BaseSuperPower : public Component {
public:
    Event<> OnDeActivate;     // raised when the power ends
    SpriteRef icon;           // shown on the power buttons when the power starts
    bool useTimeLimit = false;
    float timeLimit = 0;
    bool useCountLimit = false;
    int countLimit = 0;
    float _timer = 0;         // counts toward timeLimit; never reset
    bool _activated = false;
    int _usedCounts = 0;

    void update() override;
    virtual void AddUsedCounts();
    virtual void Use(Rope* bullet, RopeGun* gun) = 0;
    virtual void OnStart(GunMovement* gun) = 0;
    virtual void OnFire(RopeGun* gun) = 0;
    virtual void OnHit(Rope* bullet) = 0;
    virtual void OnEnd() = 0;
    virtual void Revert() = 0;

    // Bar points each shot costs: 20 / countLimit in whole numbers, 0 when the limit is 0.
    int PowerUseValue() const { return countLimit == 0 ? 0 : 20 / countLimit; }
    void Activate(GunMovement* gun);
    void DeActivate();
};

class BurstSuperPower : public BaseSuperPower {
public:
    float delayBetweenShots = 0.5f;
    float burstCount = 3;

    void Use(Rope* bullet, RopeGun* gun) override;
    void OnStart(GunMovement*) override {}
    void OnFire(RopeGun* gun) override;
    void OnHit(Rope*) override {}
    void OnEnd() override {}
    void Revert() override {}

private:
    Sequence Burst(Ref<RopeGun> gun);
};

class MultiShotSuperPower : public BaseSuperPower {
public:
    int shotCount = 3;
    float bulletSpeed = 0; // set by the gun before every use

    void Use(Rope* bullet, RopeGun* gun) override;
    void OnStart(GunMovement*) override {}
    void OnFire(RopeGun* gun) override;
    void OnHit(Rope*) override {}
    void OnEnd() override {}
    void Revert() override {}
    void ChangeTheSpeed(float newSpeed) { bulletSpeed = newSpeed; }
};

} // namespace rr
