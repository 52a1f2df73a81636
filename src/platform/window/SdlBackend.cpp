// The SDL2 window back-end: window, GL context, events (mouse, touch, keys, resize, quit),
// a clock and game-controller rumble.

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/window/PlatformBackend.h"
#include "platform/window/Screen.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace rr {

namespace {

// The digit, letter and function-key ranges are mapped by offset, so KeyCode must list them in the
// same unbroken order as SDL. SDL_SCANCODE_C, for instance, is two past A and becomes KeyCode::A +
// 2. Zero needs its own case because SDL places it after 9.
KeyCode mapKey(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape; // Android's back button
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
    }
}

// SDL counts left, middle, right as 1, 2, 3, while Input takes right as 1 and middle as 2. Other
// buttons give -1, which pumpEvents drops.
int mapMouseButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

class SdlBackend final : public PlatformBackend {
public:
    ~SdlBackend() override { close(); }

    bool open(const WindowSettings& settings, std::string& error) override {
        // Touches are handled as touches; SDL must not also turn them into mouse events.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // The reverse also has to be off, or one click would arrive both as a mouse button and as
        // a finger.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // With the button trapped, Android delivers it as a key event that mapKey can turn into
        // Escape.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL could not start its video: ") + SDL_GetError();
            return false;
        }
        // Set only after SDL_Init succeeded, so close() never shuts down something that did not
        // start.
        videoStarted_ = true;
        // Controllers only rumble; a machine without the subsystem still plays.
        controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
        gles_ = true;
#endif
        // The attributes have to be set before the window is created, because they decide which
        // pixel format it gets.
        if (gles_) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        } else {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        }
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);

        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                   settings.height, flags);
        if (!window_) {
            // Some drivers have no multisampled configs; try again without.
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
            window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
        }
        if (!window_) {
            error = std::string("SDL could not open a window: ") + SDL_GetError();
            // SDL's message is already copied into error, so the clean-up calls cannot replace it.
            close();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
            close();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        keepAspect_ = settings.keepAspect;
        aspect_ = static_cast<float>(settings.width) / static_cast<float>(settings.height);
        SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
        // Sizes are needed before the first event, since fromWindow and fromNormalised scale by
        // them.
        syncScreen();
        log::info("window {}x{} ({} video driver)", Screen::width(), Screen::height(), SDL_GetCurrentVideoDriver());
        return true;
    }

    // Tears down in reverse order of creation: the context goes before its window, and SDL itself
    // last. Each handle and flag is cleared once released, so a repeated call does nothing; open()
    // relies on this after a failure, and so does the destructor.
    void close() override {
        if (controller_) SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        controllersStarted_ = false;
        if (videoStarted_) SDL_Quit();
        videoStarted_ = false;
    }

    // Drains the whole queue even after a quit request, so events queued behind it still reach
    // Input and Screen.
    bool pumpEvents() override {
        bool keepRunning = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: keepRunning = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_RESIZED) keepAspect(e.window.data1, e.window.data2);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncScreen();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys and buttons let go while another window has the focus may never be
                    // reported here, so held input is dropped now. This comes before setFocus so
                    // that focusChanged listeners run after the release.
                    Input::releaseAll();
                    Screen::setFocus(false);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Screen::setFocus(true);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) Input::movePointer(fromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = mapMouseButton(e.button.button);
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // The left button acts as the pointer and carries a position; right and middle
                // only report their state.
                if (b == 0) Input::setPointer(down, fromWindow(e.button.x, e.button.y));
                else if (b > 0) Input::setMouseButton(b, down);
                break;
            }
            case SDL_FINGERDOWN: Input::touchDown(e.tfinger.fingerId, fromNormalised(e.tfinger.x, e.tfinger.y)); break;
            case SDL_FINGERMOTION: Input::touchMove(e.tfinger.fingerId, fromNormalised(e.tfinger.x, e.tfinger.y)); break;
            case SDL_FINGERUP: Input::touchUp(e.tfinger.fingerId, fromNormalised(e.tfinger.x, e.tfinger.y)); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat sends further key-downs while a key is held; only the real press and
                // release pass.
                if (e.key.repeat) break;
                if (KeyCode k = mapKey(e.key.keysym.scancode); k != KeyCode::None) Input::setKey(k, e.type == SDL_KEYDOWN);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // SDL also sends this event for controllers already plugged in at start-up, so
                // open() needs no scan. While one is open, later ones are ignored.
                if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Asks whether the opened controller is still attached, so unplugging a different
                // one leaves it in use.
                if (controller_ && SDL_GameControllerGetAttached(controller_) == SDL_FALSE) {
                    SDL_GameControllerClose(controller_);
                    controller_ = nullptr;
                }
                break;
            default: break;
            }
        }
        return keepRunning;
    }

    void present() override {
        if (window_) SDL_GL_SwapWindow(window_);
    }

    void drawableSize(int& width, int& height) const override {
        // Without a window the size is 0 x 0, which Screen::setSize ignores.
        width = height = 0;
        if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
    }

    double seconds() const override {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    bool rumble(float low, float high, std::uint32_t ms) override {
        if (!controller_) return false;
        // Clamps to 0..1 and scales to SDL's 16-bit range; 0.5 gives 32767.5, cut to 32767.
        auto level = [](float v) { return static_cast<Uint16>(v <= 0 ? 0 : v >= 1 ? 0xffff : v * 65535.0f); };
        // SDL returns non-zero when the controller cannot rumble, so that also reports false.
        return SDL_GameControllerRumble(controller_, level(low), level(high), ms) == 0;
    }

    void runLoop(std::function<bool()> frame, std::function<void()> done) override {
        // The loop adds no wait of its own; pacing has to come from inside frame, such as a
        // present() held back by vsync.
        while (frame()) {
        }
        // This may destroy the back-end, so no member may be touched after it.
        done();
    }

    void setFullscreen(bool on) override {
        if (!window_ || on == fullscreen()) return;
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Updates the sizes at once instead of leaving them stale until the size event is pumped.
        syncScreen();
    }
    bool fullscreen() const override {
        // SDL's desktop-fullscreen mask contains the plain fullscreen bit, so either mode counts.
        return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

    bool isGles() const override { return gles_; }
    bool presentsToScreen() const override {
        // Null until SDL's video has started, which counts as not visible.
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    }

private:
    // A drag that changed the shape: keep the dimension the player moved most, fit the other.
    void keepAspect(int w, int h) {
        if (!keepAspect_ || fullscreen() || w <= 0 || h <= 0 || aspect_ <= 0) return;
        // Each fit is the size that dimension would need if the other were kept, rounded to the
        // nearest pixel. At an aspect of 0.5625 (540 x 960), a window of 600 x 960 gives fitW 540
        // and fitH 1067.
        const int fitW = static_cast<int>(static_cast<float>(h) * aspect_ + 0.5f);
        const int fitH = static_cast<int>(static_cast<float>(w) / aspect_ + 0.5f);
        // One pixel of slack absorbs the rounding, so a size that was just fitted is not corrected
        // again: 600 x 1067 gives fitW 600 and stops here.
        if (std::abs(fitW - w) <= 1 || std::abs(fitH - h) <= 1) return;
        const bool widthMoved = std::abs(w - windowW_) >= std::abs(h - windowH_);
        if (widthMoved) SDL_SetWindowSize(window_, w, fitH);
        else SDL_SetWindowSize(window_, fitW, h);
    }
    void syncScreen() {
        int w = 0, h = 0;
        drawableSize(w, h);
        Screen::setSize(w, h);
        // Mouse events come in window units, not pixels, so this size is kept beside Screen's.
        // Needs an open window.
        SDL_GetWindowSize(window_, &windowW_, &windowH_);
    }
    // Window coordinates (points, origin top-left) to drawable pixels with the origin bottom-left.
    Vec2 fromWindow(int x, int y) const {
        // On a high-density screen the two sizes differ: with a 540 x 960 window drawn at 1080 x
        // 1920 both scales are 2, so (100, 100) becomes (200, 1720).
        const float sx = windowW_ > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(windowW_) : 1.0f;
        const float sy = windowH_ > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(windowH_) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
    }
    // SDL reports fingers as fractions of the window from its top-left, so only y is flipped:
    // (0.25, 0.25) on 1080 x 1920 becomes (270, 1440).
    Vec2 fromNormalised(float x, float y) const {
        return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* controller_ = nullptr;
    int windowW_ = 0, windowH_ = 0;
    bool videoStarted_ = false;
    bool controllersStarted_ = false;
    bool gles_ = false;
    bool keepAspect_ = true;
    // Width over height as requested in open(); while it is 0, keepAspect does nothing.
    float aspect_ = 0;
};

} // namespace

std::unique_ptr<PlatformBackend> createSdlBackend() { return std::make_unique<SdlBackend>(); }

} // namespace rr
