#pragma once
// Game time. Scaled time stops at a time scale of 0 (pause); unscaled time always runs.
// Inside fixedUpdate() deltaTime() is the physics step.

#include <cstdint>

namespace rr {

class Time {
public:
    // Scaled seconds of the current frame (the physics step inside fixedUpdate()).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since the runtime started, at the beginning of this frame.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // Scaled time of the current physics step.
    static float fixedTime();
    // Length of one physics step: 0.02 s.
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    // Frames since the runtime started; the first frame is 1.
    static std::uint64_t frameCount();
    // Upper bound on one frame's scaled time (keeps a stalled frame from running dozens of
    // physics steps).
    static float maximumDeltaTime();
    static bool inFixedStep();
};

namespace detail {
// Written by the runtime's frame loop only.
struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.1f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};
extern TimeState g_time;
} // namespace detail

} // namespace rr
