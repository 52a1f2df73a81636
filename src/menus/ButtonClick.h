#pragma once
// Press feedback for a menu button: a quick squash of its scale, a light haptic tap and the
// shared click sound. While the squash runs the button takes no second press, so a double tap
// counts once.

#include "platform/core/Component.h"

namespace rr {

class Button;

class ButtonClick : public Component {
public:
    // --- Level data ---
    bool clickable = true;   // clear: the button gets no feedback at all
    bool clicksfx = false;   // the button plays its own click sound, so the shared one is skipped

    // --- Runtime state ---
    Ref<Button> btn;
    Ref<Transform> MyTransform;
    float defScale = 1;      // the scale y at the last press

    void awake() override;
    void Click();
};

} // namespace rr
