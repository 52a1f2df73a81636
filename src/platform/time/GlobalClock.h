#pragma once
// Named clocks beside the global time scale. A GlobalClock is a component with a key and a time
// scale of its own that can be eased toward a target; a Timeline binds an object (and everything
// under it) to the clock of that key. Code that moves an object by scaled time multiplies by
// Timeline::timeScaleOf(object), so slowing one clock slows only what is bound to it while
// the rest of the game (menus, the gun, tweens) runs on. An object with no Timeline, or bound
// to a key no live clock carries, runs at 1.

#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace rr {

class GameObject;

class GlobalClock : public Component {
public:
    // --- Level data (scene-file fields) ---
    std::string key;           // the name Timelines bind to
    float localTimeScale = 1;  // this clock's own scale, multiplied onto scaled time

    // --- Runtime state ---
    float lerpFrom = 1;        // scale at the start of the running lerp
    float lerpTarget = 1;      // scale the running lerp ends at
    float lerpDuration = 0;    // seconds of the running lerp (0: none runs)
    float lerpElapsed = 0;     // unscaled seconds into it

    void update() override;

    float timeScale() const { return localTimeScale; }
    // Sets the scale at once and ends any running lerp.
    void setTimeScale(float scale);
    // Eases the scale linearly to `target` over `seconds` of unscaled time, so that a clock
    // eased to 0 can still be brought back while the global scale is 0 as well.
    void lerpTimeScale(float target, float seconds);
    bool lerping() const { return lerpDuration > 0; }

    // The live, enabled clock with that key (the first found), or nullptr.
    static GlobalClock* find(const std::string& key);
};

class Timeline : public Component {
public:
    Timeline();

    // --- Level data (scene-file fields) ---
    std::string globalClockKey; // the key of the clock this object runs on

    // --- Runtime state ---
    Ref<GlobalClock> clock;           // the clock found last
    std::uint64_t lastSearchFrame = 0; // frame of the last search that found none

    // This line's clock scale: 1 while its clock is missing. A missing clock is looked for
    // again only every kSearchFrames frames, so levels without one pay nothing per frame.
    float timeScale();
    static constexpr std::uint64_t kSearchFrames = 30;

    // The scale of the clock `obj` is bound to through the nearest Timeline on it or above
    // it; 1 when there is none or its clock is missing.
    static float timeScaleOf(const GameObject* obj);
};

} // namespace rr
