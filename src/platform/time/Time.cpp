/*
 * Gives read access to the single g_time record that the frame loop advances; the time scale is
 * the one value set from here.
 */
#include "platform/time/Time.h"

#include <algorithm>

namespace rr {

namespace detail {
TimeState g_time;
}
using detail::g_time;

// Picks the step by phase, so the same movement code works in both update and fixedUpdate.
float Time::deltaTime() { return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.deltaTime; }
float Time::unscaledDeltaTime() { return g_time.unscaledDeltaTime; }
float Time::time() { return static_cast<float>(g_time.time); }
double Time::timeAsDouble() { return g_time.time; }
float Time::unscaledTime() { return static_cast<float>(g_time.unscaledTime); }
double Time::unscaledTimeAsDouble() { return g_time.unscaledTime; }
float Time::fixedTime() { return static_cast<float>(g_time.fixedTime); }
float Time::fixedDeltaTime() { return g_time.fixedDeltaTime; }
float Time::timeScale() { return g_time.timeScale; }
// Negative scales become 0, so scaled time can stop but not run backwards.
void Time::setTimeScale(float scale) { g_time.timeScale = std::max(0.0f, scale); }
std::uint64_t Time::frameCount() { return g_time.frameCount; }
float Time::maximumDeltaTime() { return g_time.maximumDeltaTime; }
bool Time::inFixedStep() { return g_time.inFixedStep; }

} // namespace rr
