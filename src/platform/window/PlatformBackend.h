#pragma once
// What the presentation layer needs from the operating system: one window with a GL context,
// its events, a clock, the frame loop and rumble. SdlBackend implements it for desktop and
// Android, BrowserBackend for the browser build (emscripten's HTML5 API: a canvas with a WebGL2
// context). The renderer and the game only ever see this interface and Input.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rr {

struct WindowSettings {
    std::string title = "Ragdoll Rails";
    // Portrait 9:16 by default; the window can be resized freely afterwards.
    int width = 540;
    int height = 960;
    bool resizable = true;
    // A resized window snaps back to the width : height of its first size (portrait stays
    // portrait); fullscreen fills the display whatever its shape.
    bool keepAspect = true;
    bool vsync = true;
};

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    // Opens the window and makes an OpenGL 3.3 core (or GLES 3.0 / WebGL2) context current.
    // False, with `error` set, when no display or no suitable context is available.
    virtual bool open(const WindowSettings& settings, std::string& error) = 0;
    virtual void close() = 0;
    // Feeds pending window and input events to Input and Screen. Returns false once the user
    // asked to close the window.
    virtual bool pumpEvents() = 0;
    // Presents the frame drawn into the default framebuffer.
    virtual void present() = 0;
    // Drawable size in pixels (may differ from the window size on high-density screens).
    virtual void drawableSize(int& width, int& height) const = 0;
    // Seconds from an arbitrary origin, for frame pacing only (game logic never reads it).
    virtual double seconds() const = 0;
    // Rumbles the first game controller; false when there is none.
    virtual bool rumble(float lowFrequency, float highFrequency, std::uint32_t milliseconds) = 0;
    // True for GLES / WebGL contexts, so shaders get the matching version line.
    virtual bool isGles() const = 0;
    // False when frames go nowhere visible (an offscreen driver): the loop then steps fixed
    // frames instead of real time, and no sound card is opened.
    virtual bool presentsToScreen() const = 0;
    // True while nobody can see the game (a hidden browser tab): the loop then neither steps
    // nor draws, and its clock starts afresh when play resumes.
    virtual bool paused() const { return false; }
    // Calls `frame` once a frame until it returns false, then `done` once. A desktop loop
    // returns after `done`; the browser's animation-frame loop never returns (the page keeps
    // running it), so everything after the loop belongs in `done`, which may destroy the
    // back-end.
    virtual void runLoop(std::function<bool()> frame, std::function<void()> done) = 0;
    // Fills the display (desktop fullscreen) or goes back to the window; back-ends without
    // windows ignore it.
    virtual void setFullscreen(bool /*on*/) {}
    virtual bool fullscreen() const { return false; }
};

// The SDL2 back-end (desktop, Android). Honours SDL_VIDEODRIVER=offscreen for display-less runs.
std::unique_ptr<PlatformBackend> createSdlBackend();
#if defined(__EMSCRIPTEN__)
// The browser back-end: the page's "#canvas" element, full of the page's layout.
std::unique_ptr<PlatformBackend> createBrowserBackend();
// Puts one finger on the canvas, moves it there or lifts it, as DOM touch events dispatched on
// the canvas: they reach Input through the same listeners as a phone's touches. The point is in
// drawing-buffer pixels, origin bottom-left, as Input reports positions. False when the page
// cannot make touch events (no canvas, no Touch constructor): nothing was sent.
bool dispatchPageTouch(bool down, float x, float y);
#endif

} // namespace rr
