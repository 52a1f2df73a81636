#pragma once
// A chandelier hanging by a hinge joint: a shot or a nail swings it (a projectile harder) and it
// drops 0.1 s later, when its joint is removed.

#include "props/GX_IntractableObject.h"

namespace rr {

class HingeJoint;

class GX_Chandelier : public GX_IntractableObject {
public:
    // Seconds between the first push and the joint's removal.
    static constexpr float kDropDelay = 0.1f;

    // --- Level data (scene-file fields) ---
    float minHitForce = 40;   // a nail pushes with minHitForce to maxHitForce on X and Z;
    float maxHitForce = 60;   // a projectile with twice the first to three times the second
    Ref<HingeJoint> joint;    // what holds it up

    void start() override;
    void OnTrigger(AttachedNail* nail) override;
    void HitObject(Rope* nail) override;

private:
    void push(float lowest, float highest);
    void Drop();
};

} // namespace rr
