#pragma once
// The level's table of super power records and the power bar value.

#include "platform/core/Component.h"
#include "platform/scenefile/SceneEvent.h"
#include "platform/ui/Sprite.h"

#include <vector>

namespace rr {

struct SuperPower {
    enum class ExtraPowers { None = 0, Default = 1, TripleShot = 2 };
    ExtraPowers type = ExtraPowers::None;
    SpriteRef sprite;          // button art
    bool inRandomPanel = true; // may be offered by the random item panel
    int maxCount = 0;          // kept by the scene format; nothing reads it
    float powerForce = 0;      // impulse of projectile hits on enemy bodies
    SceneEvent onHit;          // kept by the scene format; nothing raises it
};

class GX_SuperPowerData : public Component {
public:
    // --- Level data (scene-file fields) ---
    SuperPower currentSuperPower;      // its powerForce pushes every enemy hit
    std::vector<SuperPower> superPowers;
    SuperPower::ExtraPowers unlockedExtraPower = SuperPower::ExtraPowers::None;

    // --- Runtime state ---
    int powerLeft = 0;                 // the bar, 0..20
    bool defualtPower = false;         // every enemy hit is a massive impact
    bool extraPower = false;           // an extra power is armed
    SuperPower::ExtraPowers currentExtraPower = SuperPower::ExtraPowers::None;

    void awake() override;
    const SuperPower* GetSuperPower(SuperPower::ExtraPowers type) const;
    SpriteRef GetPowerSprit(SuperPower::ExtraPowers type) const;
};

} // namespace rr
