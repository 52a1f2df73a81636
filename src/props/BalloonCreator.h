#pragma once
// A level-building tool: lays a row of balloons (copies of a template) under itself along a
// curve, optionally turned along the row. Nothing in the game calls it; level scripts and tools
// do.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scenefile/SceneLoader.h"

#include <vector>

namespace rr {

class BalloonCreator : public Component {
public:
    // --- Level data (scene-file fields) ---
    TemplateRef blueprint;     // one balloon
    int count = 0;
    std::vector<Vec2> curve;   // height keys (time 0..1, value), linear between them
    float yMultiplier = 1;     // scales the curve's value
    float xOffset = 1;         // spacing along the row (local X)
    bool rotateAttached = false; // each balloon looks along the row
    bool rotateFaced = false;    // as rotateAttached, then tipped 90 degrees about its own X

    void Create();
    void DestroyAll();
    // The curve's value at `t` (clamped to its first and last keys; 0 without keys).
    float Evaluate(float t) const;
};

} // namespace rr
