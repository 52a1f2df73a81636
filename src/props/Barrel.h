#pragma once
// An explosive barrel. A hit (a projectile, a blast from a barrel near it, or its own start
// delay) sets off every barrel within reach first, depth first, then places the blast effect,
// shows the wreck and removes the barrel. Each barrel explodes once.

#include "platform/core/Component.h"

#include <string>

namespace rr {

class Barrel : public Component {
public:
    static inline const std::string BURREL = "Burrel";
    // Barrels within this distance go off with this one.
    static constexpr float kChainRadius = 25.0f;
    // Seconds into the level at which a barrel with OnStartDest goes off.
    static constexpr float kStartDelay = 0.3f;

    // --- Level data (scene-file fields) ---
    Ref<GameObject> DesBurrel; // the wrecked barrel, switched on when it explodes
    bool Pro = false;          // its blast is of the pro kind (kills instead of staggering)
    bool OnStartDest = false;  // explode right after the level starts

    // --- Runtime state ---
    bool exploded = false;     // Hit has run; a collider switched off in this frame is still found

    void start() override;
    void Hit();
};

} // namespace rr
