#pragma once
// Keeps a praise text ("AWESOME!" over a head shot) readable without getting in the way: one at
// a time (a new one sends the one showing back to its pool), drawn at a set share of the screen's
// width whatever its distance, kept inside the screen's edges, and moved off the point the
// finger holds so the player still sees what they aim at.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <optional>

namespace rr {

class PraiseText : public Component {
public:
    // --- Level data (scene-file fields) ---
    float screenShare = 0.45f;  // the text's width as a share of the screen's width
    float edgeMargin = 0.04f;   // the share of the screen's width kept clear at every edge
    float aimClearance = 0.06f; // the share of the screen's height kept clear around the held pointer

    // --- Runtime state ---
    Vec2 size{100, 100};        // the text's canvas size, from its RectTransform
    Vec3 baseScale{1};          // its local scale as authored

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

    // Where a text of half size `half` whose centre would be at `centre` goes on a screen of
    // `screen` pixels: inside the edges by `margin` pixels and, when a pointer is held, at least
    // `clearance` pixels clear of it (above it, or below when there is no room above).
    static Vec2 PlaceOnScreen(Vec2 centre, Vec2 half, Vec2 screen, float margin, std::optional<Vec2> pointer,
                              float clearance);
};

} // namespace rr
