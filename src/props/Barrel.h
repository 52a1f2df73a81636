#pragma once
// An explosive barrel. A hit (a projectile, a blast from a barrel near it, or its own start
// delay) sets off every barrel within reach first, depth first, then places the blast effect,
// shows the wreck and removes the barrel. Each barrel explodes once.

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace rr {

class Collider;

class Barrel : public Component {
public:
    static inline const std::string BURREL = "Burrel";
    // Barrels within this distance go off with this one.
    static constexpr float kChainRadius = 25.0f;
    // Room kept for the colliders within kChainRadius: the most a shipped level reaches is
    // about 200 (a barrel beside a crowd of ragdolls); past it the list grows.
    static constexpr std::size_t kReachRoom = 256;
    // Room kept for the barrels one sets off (a shipped level has at most 6).
    static constexpr std::size_t kChainRoom = 16;
    // Seconds into the level at which a barrel with OnStartDest goes off.
    static constexpr float kStartDelay = 0.3f;

    // --- Level data (scene-file fields) ---
    Ref<GameObject> DesBurrel; // the wrecked barrel, switched on when it explodes
    bool Pro = false;          // its blast is of the pro kind (kills instead of staggering)
    bool OnStartDest = false;  // explode right after the level starts

    // --- Runtime state ---
    bool exploded = false;     // Hit has run; a collider switched off in this frame is still found

    Barrel();
    void start() override;
    void Hit();

private:
    // The blast's query and the barrels it sets off, kept from the barrel's making so that the
    // hit allocates nothing; each barrel has its own, as a hit sets off its neighbours' hits
    // while it walks them.
    std::vector<Collider*> near_;
    std::vector<Ref<Barrel>> chain_;
};

} // namespace rr
