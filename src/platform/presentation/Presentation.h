#pragma once
// Everything a player sees, hears and feels, set up in one place for the application: the
// window and its events, the renderer, the audio output and controller rumble. Headless runs
// never create one, so they touch no device; the components work the same either way.

#include "platform/render/GlRenderer.h"
#include "platform/time/StartupTrace.h"
#include "platform/window/PlatformBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr {

class Presentation {
public:
    Presentation();
    ~Presentation();

    // Opens the window, the GL renderer and the audio output (silent when no device opens).
    // Needs a live Runtime. False, with `error`, when no window can be opened. Each step is a
    // stage of `trace` when one is given.
    bool start(const WindowSettings& settings, std::string& error, StartupTrace* trace = nullptr);
    // After the first frame is shown: what start() put off until then (the fonts' glyphs the
    // start screen did not show), so later frames do not stall on it.
    void afterFirstFrame();
    // Adds to `trace` what the work started on other threads by start() took, how long the
    // first frame waited for it, and what afterFirstFrame() took.
    void traceBackgroundWork(StartupTrace& trace) const;
    // Feeds window events to Input; false once the window was closed.
    bool pumpEvents();
    // True while the game cannot be seen (a hidden browser tab): frames neither step nor draw.
    bool paused() const;
    // The frame loop of the window's platform: `frame` once a frame until it returns false,
    // then `done`. In the browser this never returns (see PlatformBackend::runLoop).
    void runLoop(std::function<bool()> frame, std::function<void()> done);
    // Draws the current frame and shows it. With `trace` (the first frame), waits until it is
    // drawn, and the draw calls, the drawing and the showing are stages of the trace.
    void renderFrame(StartupTrace* trace = nullptr);
    // The last drawn frame, RGBA rows from the top.
    bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Writes the last drawn frame as a PNG.
    bool saveScreenshot(const std::string& path, std::string& error);
    // Seconds on the backend's clock (frame pacing).
    double seconds() const;
    // True when frames reach a real screen (so the loop runs on real time); false for an
    // offscreen driver, where the loop steps fixed 60 Hz frames.
    bool onScreen() const { return onScreen_; }
    const RenderStats& stats() const;
    // World-space lines drawn over the scene (the physics debug view); empty for none.
    void setDebugLines(std::vector<DebugLine> lines);
    // Desktop fullscreen on or off (F11 in the game).
    void toggleFullscreen();
    void stop();

private:
    std::unique_ptr<PlatformBackend> backend_;
    std::unique_ptr<GlRenderer> renderer_;
    bool onScreen_ = false;
    bool started_ = false;
    double afterFirstFrameMilliseconds_ = 0;
};

} // namespace rr
