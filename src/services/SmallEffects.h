#pragma once
// Small components that level and effect objects carry: spinners, a slow-motion switch,
// animation hooks, the end-of-level marker that makes the rig look at it, the particle over the
// last waypoint and the room cleaner that clears furniture. The timed self-destructs are in
// services/Timers.h.

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/SceneEvent.h"
#include "platform/sequence/Sequence.h"

#include <string>
#include <vector>

namespace rr {

class GunMovement;

// When the level starts: stands 2 units above the level's last point (the finish).
class GX_Particle : public Component {
public:
    static constexpr float kHeight = 2;
    void start() override;
};

// A key of Rotator's curve.
struct CurveKey {
    float time = 0;
    float value = 0;
};

// Turns about the world's vertical by a curve over time (pitch and roll are dropped).
class Rotator : public Component {
public:
    // --- Level data (scene-file fields) ---
    std::vector<CurveKey> curve;  // degrees per frame by time, sampled linearly, held at the ends
    float speed = 0;              // factor on the curve
    float time = 0;               // seconds since it started turning

    void update() override;
    // The curve at `t`.
    float evaluate(float t) const;
};

// Turns about its own up axis after all frame updates while Rotate is set (set when enabled).
class RotatorD : public Component {
public:
    // --- Level data (scene-file fields) ---
    float rotateSpeed = 0;        // degrees per second
    bool Rotate = false;

    // --- Runtime state ---
    Ref<Transform> MyTransform;

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;
};

// Turns about its own down axis.
class RotateThis : public Component {
public:
    float rotateSpeed = 0;        // degrees per second
    void update() override;
};

// Turns about its own up axis.
class StaticRotate : public Component {
public:
    float speed = 0;              // degrees per second
    Ref<Transform> MyTransform;
    void awake() override;
    void update() override;
};

// Slow motion on and off (global time scale 0.25 or 1).
class SlowmoToggler : public Component {
public:
    static constexpr float kSlowScale = 0.25f;
    void Slowmo(bool slowmo);
};

// Clears an animator bool when a state is entered. Our animators have no state behaviours, so
// it sits beside the animator and names the state: entering `stateName` (any state when empty)
// sets `m_boolName` to false.
class AnimationSetBool : public Component {
public:
    // --- Level data (scene-file fields) ---
    std::string m_boolName;
    std::string stateName;        // the state it belongs to; empty: every state

    // --- Runtime state ---
    Ref<Animator> animator;       // the animator on this object

    void awake() override;
    void onDestroy() override;
    void OnStateEnter(const std::string& state);

private:
    Event<const std::string&>::Token token_ = 0;
};

// Invokes its event; called from animation events.
class GX_AnimationAgent : public Component {
public:
    SceneEvent animationEvent;
    void DoEvent();
};

// The end-of-level marker: when the rig, travelling, heads for this marker's waypoint, it stops
// and turns toward the marker for 2 s; seeTime later this component removes itself.
class GX_EndState : public Component {
public:
    // --- Level data (scene-file fields) ---
    float seeTime = 1;            // seconds before the marker removes itself, once seen
    int positionIndex = 0;        // the waypoint index from which the rig looks
    Ref<GunMovement> movement;    // the rig (found when missing or inactive)
    bool cameraFocused = false;   // set: the rig is never asked to look

    // --- Runtime state ---
    static constexpr float kLookSeconds = 2;
    bool canSee = false;          // the rig was asked to look this frame

    void update() override;

private:
    Sequence RemoveSoon();
};

// Clears the furniture out of a room: its box trigger (7 high) destroys every object carrying a
// furniture component that enters it.
class GX_RoomCleaner : public Component {
public:
    static constexpr float kHeight = 7;
    void awake() override;
    void onTriggerEnter(Collider& other) override;
    // True when `go` carries the furniture prop component.
    static bool isFurniture(const GameObject* go);
};

} // namespace rr
