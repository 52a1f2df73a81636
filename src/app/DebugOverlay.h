#pragma once
// The debug overlay of the window build (F1): the frame's figures in a corner (frame time,
// physics step time, bodies awake, draw calls, heap allocations in the frame) and the physics
// debug view, every collider and joint drawn as lines over the scene. It also carries the
// message line at the bottom where a failed hot reload shows its error.
//
// Its canvas is made the first time something shows and survives scene loads; until then the
// game's scenes hold nothing of it.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/GlRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rr {

class GameObject;
class Presentation;
class Text;

// What one frame cost.
struct FrameFigures {
    double frameMilliseconds = 0;   // the frame's length (real time in a window)
    double physicsMilliseconds = 0; // the physics steps run in it
    int physicsSteps = 0;
    int awakeBodies = 0;
    int bodies = 0;
    int drawCalls = 0;              // of the last drawn frame
    std::uint64_t allocations = 0;  // heap allocations during the frame's tick
};

class DebugOverlay {
public:
    // F1: the figures and the physics view on or off.
    void toggle();
    bool shown() const { return shown_; }
    // The bottom line ("" hides it).
    void setMessage(const std::string& text, const Color& color);
    const std::string& message() const { return message_; }
    // Once per frame, after the tick: new figures and, while shown, the physics view.
    void afterFrame(const FrameFigures& figures, Presentation* presentation);

    // The corner's text for these figures.
    static std::string describe(const FrameFigures& f);
    // The physics view: colliders (static blue, awake bodies green, sleeping grey, triggers
    // yellow) and joints (orange, with their axis in red).
    static void physicsLines(std::vector<DebugLine>& out);

private:
    void build();

    Ref<GameObject> root_;
    Ref<Text> figures_;
    Ref<Text> messageText_;
    bool shown_ = false;
    std::string message_;
    Color messageColor_{1, 1, 1, 1};
};

} // namespace rr
