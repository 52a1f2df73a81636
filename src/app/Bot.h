#pragma once
// The built-in player for headless runs and tests. It plays through the same input path as a
// person: each frame it decides where the primary pointer is held (or that it is released) and
// injects that into Input; it reads the scene to choose targets but never calls the game.

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace rr {

class Enemy;
class Transform;

class Bot {
public:
    // Called once per frame before the runtime's tick: the pointer it injects is what the game
    // sees during that frame's successor.
    void beforeFrame(float dt);

    // How long the bot keeps a target before it looks for a better one.
    float retargetSeconds = 0.6f;
    // Targets beyond this distance from the rig are left for later.
    float maxRange = 45.0f;

private:
    // The screen point to hold so that the gun, aiming through it, points at `target`.
    bool aimPoint(const Vec3& target, Vec2& screen) const;
    Transform* chooseTarget();

    Ref<Enemy> enemy_;          // the enemy being shot at
    Ref<Transform> part_;       // the part aimed at
    float sinceChoice_ = 1e9f;  // seconds since the target was chosen
    int releaseFrames_ = 0;     // frames to keep the pointer up when switching targets
    bool holding_ = false;
    std::vector<Enemy*> enemies_; // kept between frames so that choosing does not allocate
};

} // namespace rr
