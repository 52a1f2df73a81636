#pragma once
// A hostage at a stop: it asks for help while the rig stands at its stop and cheers when the
// rig moves on. A shot that strikes it is a mistake: it flinches and the log says so.

#include "props/GX_IntractableObject.h"

namespace rr {

class Animator;
class GunMovement;

class GX_Hostage : public GX_IntractableObject {
public:
    // Seconds the rig looks at the hostage as it leaves.
    static constexpr float kLookSeconds = 2.0f;

    // --- Level data (scene-file fields); positionIndex (the base's) is its stop ---
    Ref<Animator> hostageAnimator; // the figure: "Victory" when freed, "Hit" when shot
    Ref<Animator> chatAnimator;    // the speech bubble: "showHelp", "showThankYou"

    // --- Runtime state ---
    Ref<GunMovement> movement;
    bool victory = false;          // it has cheered
    bool dead = false;             // nothing sets it; it silences the hostage
    bool entryChatShowed = false;  // it has asked for help
    int hitsTaken = 0;             // shots that struck it (each one a mistake)

    void update() override;
    void OnTrigger(AttachedNail*) override {}
    void HitObject(Rope* nail) override;
    void Die() {}
};

} // namespace rr
