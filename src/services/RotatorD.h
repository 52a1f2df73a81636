#pragma once
// Spins its object about its own up axis at a steady rate after every frame's updates, from the
// moment it is enabled (the gift box on the gift panel; disabling it stops the spin).

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace rr {

class RotatorD : public Component {
public:
    // --- Level data ---
    float rotateSpeed = 90;   // degrees per second

    // --- Runtime state ---
    bool Rotate = false;
    Ref<Transform> MyTransform;

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;
};

} // namespace rr
