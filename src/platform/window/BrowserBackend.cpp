// The browser back-end, on emscripten's HTML5 API: the page's canvas with a WebGL2 context;
// mouse, touch and key events; the canvas's size in device pixels; focus and visibility; the
// animation-frame loop; navigator.vibrate for rumble; and the first touch that lets Web Audio
// play. The page lays the canvas out (full window, portrait); this file only follows it.

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/window/PlatformBackend.h"
#include "platform/window/Screen.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace rr {

namespace {

constexpr const char* kCanvas = "#canvas";
// Drawing at more than twice the CSS pixels costs a phone's GPU more than it shows.
constexpr double kMaxPixelRatio = 2.0;

// The canvas's box in CSS pixels, relative to the viewport (events come in viewport
// coordinates). Written into out[0..3] as left, top, width, height.
EM_JS(void, rr_canvas_box, (const char* selector, double* out), {
    const c = document.querySelector(UTF8ToString(selector));
    const r = c ? c.getBoundingClientRect() : {left : 0, top : 0, width : 0, height : 0};
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

// Browsers keep an AudioContext suspended until the page gets a user gesture, and count only
// some events as one (a touch counts when it ends). Until every context of the OpenAL library
// runs, each gesture tries to resume them; a hidden page keeps its contexts suspended.
EM_JS(void, rr_audio_install_unlock, (), {
    const state = Module.rrAudio = Module.rrAudio || {hidden : false, unlocked : false};
    const contexts = () => {
        const list = [];
        if (typeof AL !== 'undefined' && AL.contexts)
            for (const id in AL.contexts)
                if (AL.contexts[id] && AL.contexts[id].audioCtx) list.push(AL.contexts[id].audioCtx);
        return list;
    };
    state.contexts = contexts;
    const events = [ 'touchend', 'pointerup', 'mousedown', 'keydown', 'click' ];
    const unlock = () => {
        if (state.hidden) return;
        const list = contexts();
        list.forEach(ctx => { if (ctx.state !== 'running') ctx.resume().catch(() => {}); });
        if (list.length && list.every(ctx => ctx.state === 'running')) {
            state.unlocked = true;
            events.forEach(e => document.removeEventListener(e, unlock, true));
        }
    };
    events.forEach(e => document.addEventListener(e, unlock, {capture : true, passive : true}));
});

EM_JS(void, rr_audio_set_hidden, (int hidden), {
    const state = Module.rrAudio;
    if (!state || !state.contexts) return;
    state.hidden = !!hidden;
    state.contexts().forEach(ctx => {
        if (hidden && ctx.state === 'running') ctx.suspend().catch(() => {});
        // Resuming without a gesture works once the page has had one.
        if (!hidden && state.unlocked && ctx.state !== 'running') ctx.resume().catch(() => {});
    });
});

EM_JS(int, rr_can_vibrate, (), { return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function'; });

EM_JS(int, rr_vibrate, (int milliseconds), {
    try {
        return navigator.vibrate(milliseconds) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The page's own finger on the canvas, in drawing-buffer pixels (origin bottom-left): put down
// when it was up, moved when it was down already, lifted. The page keeps whether it is down
// (Module.rrPageFinger) and counts the events it sent (Module.rrPageTouches, for the browser
// tests). 0 when the page cannot make touch events.
EM_JS(int, rr_page_touch, (const char* selector, int down, double x, double y), {
    const c = document.querySelector(UTF8ToString(selector));
    if (!c || typeof Touch !== 'function' || typeof TouchEvent !== 'function' || !c.width || !c.height) return 0;
    const wasDown = !!Module.rrPageFinger;
    if (!down && !wasDown) return 1;
    const r = c.getBoundingClientRect();
    const cx = r.left + x * r.width / c.width;
    const cy = r.top + (c.height - y) * r.height / c.height;
    const t = new Touch({identifier : 7000, target : c, clientX : cx, clientY : cy, pageX : cx, pageY : cy,
                         screenX : cx, screenY : cy});
    const held = down ? [t] : [];
    const type = !down ? 'touchend' : wasDown ? 'touchmove' : 'touchstart';
    Module.rrPageFinger = !!down;
    c.dispatchEvent(new TouchEvent(type, {touches : held, targetTouches : held, changedTouches : [t], bubbles : true,
                                          cancelable : true}));
    Module.rrPageTouches = (Module.rrPageTouches || 0) + 1;
    return 1;
});

// KeyboardEvent.code names the physical key, whatever the layout (like SDL's scancodes).
KeyCode mapKey(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : -1;
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
    }
    static constexpr std::pair<std::string_view, KeyCode> kNamed[] = {
        {"Escape", KeyCode::Escape},        {"BrowserBack", KeyCode::Escape}, {"Space", KeyCode::Space},
        {"Enter", KeyCode::Return},         {"NumpadEnter", KeyCode::Return}, {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},              {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow},
        {"ArrowUp", KeyCode::UpArrow},      {"ArrowDown", KeyCode::DownArrow},
    };
    for (const auto& [name, key] : kNamed)
        if (code == name) return key;
    return KeyCode::None;
}

class BrowserBackend final : public PlatformBackend {
public:
    ~BrowserBackend() override { close(); }

    bool open(const WindowSettings&, std::string& error) override {
        // The window settings are the page's business: the canvas fills what the page gives it.
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        attrs.majorVersion = 2;
        attrs.minorVersion = 0;
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_TRUE;
        attrs.stencil = EM_FALSE;
        attrs.antialias = EM_TRUE;
        attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
        context_ = emscripten_webgl_create_context(kCanvas, &attrs);
        if (context_ <= 0) {
            error = "the browser gave no WebGL2 context to the canvas";
            context_ = 0;
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        listen();
        rr_audio_install_unlock();
        syncScreen();
        log::info("canvas {}x{} (WebGL2, pixel ratio {})", Screen::width(), Screen::height(), pixelRatio_);
        return true;
    }

    void close() override {
        if (!context_) return;
        unlisten();
        emscripten_webgl_destroy_context(context_);
        context_ = 0;
    }

    bool pumpEvents() override {
        // The browser delivers events between frames, straight into Input; what is left for the
        // frame is following the page's layout and the screen's pixel ratio, which can change
        // without a resize event (a window dragged to another screen).
        syncScreen();
        return true;
    }

    void present() override {} // the browser shows the frame when the animation frame returns

    void drawableSize(int& width, int& height) const override {
        width = height = 0;
        if (context_) emscripten_get_canvas_element_size(kCanvas, &width, &height);
    }

    double seconds() const override { return emscripten_get_now() / 1000.0; }

    bool rumble(float, float, std::uint32_t milliseconds) override {
        // A phone's vibration motor has no strength, only a length. A zero length only asks.
        if (!rr_can_vibrate()) return false;
        return milliseconds == 0 || rr_vibrate(static_cast<int>(milliseconds)) != 0;
    }

    bool isGles() const override { return true; }
    bool presentsToScreen() const override { return true; }
    bool paused() const override { return hidden_; }

    void runLoop(std::function<bool()> frame, std::function<void()> done) override {
        frame_ = std::move(frame);
        done_ = std::move(done);
        // 0: on the browser's animation frames. Simulating an infinite loop unwinds the caller's
        // stack without returning, so main()'s objects stay alive for the frames.
        emscripten_set_main_loop_arg(&BrowserBackend::animationFrame, this, 0, EM_TRUE);
    }

private:
    static void animationFrame(void* self) {
        auto* b = static_cast<BrowserBackend*>(self);
        if (b->frame_()) return;
        emscripten_cancel_main_loop();
        // `done` closes the presentation, which destroys this back-end.
        std::function<void()> done = std::move(b->done_);
        done();
    }

    void listen() {
        auto* self = this;
        emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, &BrowserBackend::onMouse);
        // Up and move on the window, so a drag that leaves the canvas still ends.
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, &BrowserBackend::onMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, &BrowserBackend::onMouse);
        // Touches stay with the element they started on, wherever the finger goes.
        emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, &BrowserBackend::onTouch);
        emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, &BrowserBackend::onTouch);
        emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, &BrowserBackend::onTouch);
        emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, &BrowserBackend::onTouch);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, &BrowserBackend::onKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, &BrowserBackend::onKey);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, &BrowserBackend::onFocus);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, &BrowserBackend::onFocus);
        emscripten_set_visibilitychange_callback(self, EM_TRUE, &BrowserBackend::onVisibility);
        EmscriptenVisibilityChangeEvent v;
        if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = v.hidden;
    }

    void unlisten() {
        emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    }

    // Sizes the drawing buffer to the canvas's CSS box times the pixel ratio.
    void syncScreen() {
        double box[4] = {0, 0, 0, 0};
        rr_canvas_box(kCanvas, box);
        left_ = box[0];
        top_ = box[1];
        cssWidth_ = box[2];
        cssHeight_ = box[3];
        pixelRatio_ = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, kMaxPixelRatio);
        const int w = static_cast<int>(std::lround(cssWidth_ * pixelRatio_));
        const int h = static_cast<int>(std::lround(cssHeight_ * pixelRatio_));
        int cw = 0, ch = 0;
        drawableSize(cw, ch);
        if (w > 0 && h > 0 && (w != cw || h != ch)) emscripten_set_canvas_element_size(kCanvas, w, h);
        drawableSize(cw, ch);
        Screen::setSize(cw, ch);
    }

    // Viewport CSS pixels (origin top-left) to drawing-buffer pixels with the origin bottom-left.
    Vec2 fromClient(long x, long y) const {
        const double sx = cssWidth_ > 0 ? Screen::width() / cssWidth_ : 1.0;
        const double sy = cssHeight_ > 0 ? Screen::height() / cssHeight_ : 1.0;
        return {static_cast<float>((static_cast<double>(x) - left_) * sx),
                static_cast<float>(Screen::height() - (static_cast<double>(y) - top_) * sy)};
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto* b = static_cast<BrowserBackend*>(self);
        const Vec2 p = b->fromClient(e->clientX, e->clientY);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            Input::movePointer(p);
            return EM_FALSE;
        }
        const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        // DOM buttons: 0 left, 1 middle, 2 right; ours: 0 primary, 1 right, 2 middle.
        if (e->button == 0) Input::setPointer(down, p);
        else if (e->button == 2) Input::setMouseButton(1, down);
        else if (e->button == 1) Input::setMouseButton(2, down);
        // Only a press on the canvas is ours to keep from the page (text selection, focus).
        return down ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto* b = static_cast<BrowserBackend*>(self);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const Vec2 p = b->fromClient(t.clientX, t.clientY);
            switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: Input::touchDown(t.identifier, p); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: Input::touchMove(t.identifier, p); break;
            default: Input::touchUp(t.identifier, p); break; // end and cancel
            }
        }
        // Handled: the page must not scroll or zoom, nor make mouse events of the touches.
        return EM_TRUE;
    }

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
        const KeyCode k = mapKey(e->code);
        if (k == KeyCode::None) return EM_FALSE;
        if (!e->repeat) Input::setKey(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
        // Function keys stay the browser's (reload, full screen, developer tools).
        return k >= KeyCode::F1 && k <= KeyCode::F12 ? EM_FALSE : EM_TRUE;
    }

    // The window losing the focus is what it is on a desktop: the fingers and keys are let go
    // and the game hears of it (and pauses, as it does natively).
    static EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*) {
        const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
        if (!focused) Input::releaseAll();
        Screen::setFocus(focused);
        return EM_FALSE;
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto* b = static_cast<BrowserBackend*>(self);
        // A hidden page is a phone game sent to the background: the fingers are gone, the game
        // holds still and is silent until it is shown again.
        b->hidden_ = e->hidden;
        if (e->hidden) Input::releaseAll();
        Screen::setFocus(!e->hidden);
        rr_audio_set_hidden(e->hidden ? 1 : 0);
        log::info("page {}", e->hidden ? "hidden: paused" : "shown: playing");
        return EM_FALSE;
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::function<bool()> frame_;
    std::function<void()> done_;
    double left_ = 0, top_ = 0, cssWidth_ = 0, cssHeight_ = 0;
    double pixelRatio_ = 1;
    bool hidden_ = false;
};

} // namespace

std::unique_ptr<PlatformBackend> createBrowserBackend() { return std::make_unique<BrowserBackend>(); }

bool dispatchPageTouch(bool down, float x, float y) { return rr_page_touch(kCanvas, down ? 1 : 0, x, y) != 0; }

} // namespace rr

// The runtime's view of the page, as JSON, for the browser tests (which cannot see into the game
// otherwise): the primary pointer, its position, fingers down, keys held, the screen's size in
// pixels, frames run and simulated seconds. Read between frames, it changes nothing.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rr_platform_state() {
    static char buf[256];
    if (!rr::Runtime::exists()) return "{}";
    const rr::Vec2 p = rr::Input::mousePosition();
    int keys = 0;
    for (int k = static_cast<int>(rr::KeyCode::None) + 1; k < static_cast<int>(rr::KeyCode::Count); ++k)
        if (rr::Input::getKey(static_cast<rr::KeyCode>(k))) ++keys;
    std::snprintf(buf, sizeof buf,
                  "{\"down\":%s,\"x\":%.1f,\"y\":%.1f,\"touches\":%d,\"keys\":%d,\"width\":%d,\"height\":%d,"
                  "\"frames\":%llu,\"time\":%.3f}",
                  rr::Input::getMouseButton(0) ? "true" : "false", p.x, p.y, rr::Input::touchCount(), keys,
                  rr::Screen::width(), rr::Screen::height(), static_cast<unsigned long long>(rr::Time::frameCount()),
                  rr::Time::timeAsDouble());
    return buf;
}
