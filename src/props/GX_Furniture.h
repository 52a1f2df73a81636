#pragma once
// Loose furniture: a projectile shoves it along the shot at the point it strikes, a nail with a
// quarter of that push; every nail shoves it, not only the first.

#include "platform/core/Math.h"
#include "props/GX_IntractableObject.h"

namespace rr {

class GX_Furniture : public GX_IntractableObject {
public:
    // --- Level data (scene-file fields) ---
    float forceSpeed = 10;    // impulse per unit of mass (multiplied by the body's mass at start)

    void start() override;
    void OnTrigger(AttachedNail* nail) override;
    void HitObject(Rope* nail) override;

private:
    void Shove(const Vec3& at, const Vec3& along, float strength);
};

} // namespace rr
