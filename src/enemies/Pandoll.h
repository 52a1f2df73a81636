#pragma once
// The target figure: a figure standing on a line whose texture scrolls, until a rope projectile
// strikes its key collider (tagged "PandollKey", a child of this object) and knocks it away.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace rr {

class RigidBody;

class Pandoll : public Component {
public:
    // Sound id of the knock.
    static constexpr int kShotSound = 17;
    // Seconds after the knock at which the body is let loose once more.
    static constexpr float kReleaseAgainAfter = 3.0f;

    // --- Level data (scene-file fields) ---
    float ForcePower = 10;     // impulse along the figure's own forward axis
    Vec2 offset{0};            // scroll speed of the line's texture, per second
    Ref<GameObject> lineQuad;  // the line, hidden when the figure is knocked away

    // --- Runtime state ---
    bool isActive = true;      // not knocked yet
    Ref<RigidBody> rb;         // the figure: the body of the first child
    MaterialRef material;      // the line's material, this figure's own copy
    bool _animate = true;      // the line scrolls

    void awake() override;
    void update() override;
    void Shot();

private:
    void ReleaseAgain();
};

} // namespace rr
