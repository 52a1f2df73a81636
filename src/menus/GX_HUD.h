#pragma once
// The gameplay HUD's own tutorial pieces: the hint it can pulse for a step (the steps' events
// call ShowToturial) and the super power control, shown only on levels that use super powers.

#include "platform/core/Component.h"

namespace rr {

class GX_HUD : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<GameObject> superPower; // the super power control
    Ref<GameObject> toturial;   // the HUD's hint

    // --- Runtime state ---
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseSeconds = 0.5f;

    void awake() override;
    void ShowToturial(bool show);
};

} // namespace rr
