#include "platform/presentation/Presentation.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "platform/window/Screen.h"

namespace rr {

Presentation::Presentation() = default;
Presentation::~Presentation() { stop(); }

bool Presentation::start(const WindowSettings& settings, std::string& error, StartupTrace* trace) {
    auto mark = [trace](std::string_view stage) {
        if (trace) trace->mark(stage);
    };
#if defined(__EMSCRIPTEN__)
    backend_ = createBrowserBackend();
#else
    backend_ = createSdlBackend();
#endif
    if (!backend_->open(settings, error)) {
        backend_.reset();
        return false;
    }
    onScreen_ = backend_->presentsToScreen();
    mark("window + GL context");
    // What the first frames need besides the GL context is made on other cores while the shaders
    // compile and the level loads: the sounds (so the first shot does not stall), the UI art and
    // the fonts (natively with their ASCII baked). Each is waited for where it is first used.
    // They start once the window is open: opening it, Mesa's software driver moves the main
    // thread from core to core to learn the caches, and threads busy there can hold it up.
    SoundSynth::warmUpInBackground();
    SpriteSet::paintInBackground();
    Font::loadInBackground();

    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->init(backend_->isGles(), error)) {
        renderer_.reset();
        backend_->close();
        backend_.reset();
        return false;
    }
    mark("shaders + GL objects");
    std::string audioError = "no audio output with the offscreen video driver";
    // Offscreen runs are for screenshots and checks: keep them off the sound card too.
    if (auto device = onScreen_ ? createOpenAlDevice(audioError) : nullptr) {
        AudioSystem::get().setDevice(std::move(device));
        log::info("audio: OpenAL output");
    } else {
        log::warning("audio: {}; playing silently", audioError);
    }
    PlatformBackend* backend = backend_.get();
    Haptics::setRumble([backend](float low, float high, std::uint32_t ms) { return backend->rumble(low, high, ms); });
    mark("audio device");
    started_ = true;
    return true;
}

void Presentation::afterFirstFrame() {
    const auto started = StartupTrace::Clock::now();
    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold})
        if (Font* font = Font::get(style)) font->prepare(Font::kAscii);
    afterFirstFrameMilliseconds_ = std::chrono::duration<double, std::milli>(StartupTrace::Clock::now() - started).count();
}

void Presentation::traceBackgroundWork(StartupTrace& trace) const {
    const auto add = [&trace](const char* name, const BackgroundTask& task) {
        trace.detail(std::string(name) + ": ran", task.ranMilliseconds());
        trace.detail(std::string(name) + ": waited for", task.waitedMilliseconds());
    };
    add("sounds", SoundSynth::warmUpTask());
    add("UI atlas", SpriteSet::paintTask());
    add("font", Font::loadTask(FontStyle::Normal));
    add("bold font", Font::loadTask(FontStyle::Bold));
    trace.detail("after it: the rest of ASCII", afterFirstFrameMilliseconds_);
}

bool Presentation::pumpEvents() { return backend_ ? backend_->pumpEvents() : false; }

bool Presentation::paused() const { return backend_ && backend_->paused(); }

void Presentation::runLoop(std::function<bool()> frame, std::function<void()> done) {
    if (!backend_) {
        // With no backend the loop ends before its first frame: done still runs, frame is never
        // called.
        done();
        return;
    }
    backend_->runLoop(std::move(frame), std::move(done));
}

void Presentation::renderFrame(StartupTrace* trace) {
    if (!backend_ || !renderer_) return;
    int w = 0, h = 0;
    backend_->drawableSize(w, h);
    Screen::setSize(w, h);
    renderer_->render(w, h);
    if (trace) {
        trace->mark("first frame: draw calls");
        // A software driver draws when it must: the traced frame counts once it is drawn.
        renderer_->finish();
        trace->mark("first frame: drawn");
    }
    backend_->present();
    if (trace) trace->mark("first frame: shown");
}

bool Presentation::readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    return renderer_ && renderer_->readPixels(rgba, width, height);
}

bool Presentation::saveScreenshot(const std::string& path, std::string& error) {
    if (!renderer_) {
        error = "no frame was rendered (no window)";
        return false;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer_->readPixels(rgba, w, h)) {
        error = "no frame was rendered yet";
        return false;
    }
    if (!writePng(path, rgba, w, h)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

void Presentation::toggleFullscreen() {
    if (backend_) backend_->setFullscreen(!backend_->fullscreen());
}

double Presentation::seconds() const { return backend_ ? backend_->seconds() : 0.0; }

void Presentation::setDebugLines(std::vector<DebugLine> lines) {
    if (renderer_) renderer_->setDebugLines(std::move(lines));
}

const RenderStats& Presentation::stats() const {
    // Returned by reference, so the empty result needs static lifetime.
    static const RenderStats none;
    return renderer_ ? renderer_->stats() : none;
}

void Presentation::stop() {
    if (!started_) return;
    started_ = false;
    Haptics::setRumble(nullptr);
    // The audio device belongs to the runtime's audio system; give it back the silent one.
    if (AudioSystem* a = AudioSystem::find()) a->setDevice(nullptr);
    // The renderer's destructor makes GL calls, so it has to run while the backend still holds the
    // context.
    renderer_.reset();
    if (backend_) backend_->close();
    backend_.reset();
}

} // namespace rr
