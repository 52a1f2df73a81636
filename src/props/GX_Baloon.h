#pragma once
// Balloons that hang in the level: a projectile swells and pops one (a coloured burst, the pop
// sound and, when the level pays them, a gift coin). A health balloon takes several hits first.
// Nails do nothing to balloons.

#include "platform/core/Math.h"
#include "props/GX_IntractableObject.h"

namespace rr {

class GX_Baloon : public GX_IntractableObject {
public:
    // --- Level data (scene-file fields) ---
    Color effectColor;            // colour of the burst
    bool useTextureColor = false; // the burst takes textureColor instead
    Color textureColor;
    float scaleValue = 1.3f;      // swell factor before the pop
    float scaleTime = 0.15f;      // seconds of the swell

    // --- Runtime state ---
    bool isExplode = false;       // it has popped

    void OnTrigger(AttachedNail* nail) override;
    void HitObject(Rope* nail) override;
    // Swells, then pops. Every call starts its own swell and pop, even while one is running.
    void Explode();

private:
    void Pop();
};

class HealthBalloon : public GX_Baloon {
public:
    // --- Level data (scene-file fields) ---
    int hitsToDestroy = 1;

    // --- Runtime state ---
    int hitsTaken = 0;

    void HitObject(Rope* nail) override;
};

} // namespace rr
