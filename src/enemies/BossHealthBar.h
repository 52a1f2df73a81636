#pragma once
// A bar over a boss's head that shows how much it can still take: the fill shrinks with the
// share of hit points left of whichever ends it first, the body or the head. It rides above the
// head wherever the ragdoll goes, turned to the camera, and goes away when the boss dies.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rr {

class Enemy;

class BossHealthBar : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<Enemy> enemy;         // the boss (the Enemy on an ancestor when not set)
    Ref<Transform> fill;      // the bar's fill, scaled along its local X from its left end
    float height = 0.9f;      // above the head's centre, world units

    // --- Runtime state ---
    float fullWidth = 1;      // the fill's local X scale when full (taken at start)
    Vec3 fillOrigin{0};       // the fill's local position when full

    void start() override;
    void lateUpdate() override;

    // The share of what the boss can take that is left, 0 (dead) to 1 (untouched).
    static float Remaining(const Enemy& boss);
};

} // namespace rr
