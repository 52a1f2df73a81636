#include "app/GameApp.h"

#include "app/AllocationCounter.h"
#include "app/BenchStats.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/presentation/Presentation.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace rr {

namespace {
// The headless loop advances simulated time by one 60 Hz frame per iteration.
constexpr float kHeadlessFrame = 1.0f / 60.0f;
} // namespace

GameApp::GameApp(CommandLine options) : options_(std::move(options)) {}
GameApp::~GameApp() = default;

bool GameApp::setUp() {
    runtime_ = std::make_unique<Runtime>();
    Random::seed(options_.seed);
    SaveStore::configure(options_.saveDir);
    std::string error;
    if (!Layers::load(error)) {
        log::error("{}", error);
        return false;
    }
    SceneManager::scanBuildList();
    return true;
}

bool GameApp::loadFirstScene() {
    if (!options_.scene.empty()) return SceneManager::loadFileNow(options_.scene);
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        log::error("no level scenes found in {}", (Assets::root() / "levels").string());
        return false;
    }
    const int level = options_.level.value_or(1);
    const int index = SceneManager::buildIndexOf("Level " + std::to_string(level));
    if (index < 0) {
        log::error("there is no \"Level {}\" (the build has {} levels)", level, SceneManager::sceneCountInBuildSettings());
        return false;
    }
    return SceneManager::loadSceneNow(index);
}

bool GameApp::limitReached() const {
    if (options_.frames && frames_ >= *options_.frames) return true;
    if (options_.seconds && simulatedSeconds_ + 1e-9 >= *options_.seconds) return true;
    // A headless run of a level ends shortly after the level is won or lost (any run does
    // when asked to).
    if ((!presentation_ || options_.quitAfterLevel) && finishedAt_ >= 0 && simulatedSeconds_ >= finishedAt_ + 1.0)
        return true;
    return runtime_->quitRequested();
}

void GameApp::continueAfterFinish() {
    // Until the finish screens exist, a finished level in a window goes on by itself: the next
    // level after a win, the same one again after a loss.
    if (finishedAt_ < 0 || simulatedSeconds_ < finishedAt_ + 3.0 || SceneManager::sceneCountInBuildSettings() == 0)
        return;
    const int index = runtime_->activeScene().buildIndex();
    if (index < 0) return;
    const bool won = session_.outcome() == GameSession::Outcome::Won;
    const int next = won ? (index + 1) % SceneManager::sceneCountInBuildSettings() : index;
    log::info("{} level {}: loading \"{}\"", won ? "won" : "lost", session_.levelNumber(), SceneManager::buildList()[static_cast<std::size_t>(next)].name);
    SceneManager::loadScene(next);
    finishedAt_ = -1;
}

std::string GameApp::resultLine() const {
    const int level = session_.levelNumber();
    if (level <= 0) return {};
    char buf[96];
    switch (session_.outcome()) {
    case GameSession::Outcome::Won:
        std::snprintf(buf, sizeof buf, "result: won level %d in %.1f s", level, session_.finishSeconds());
        break;
    case GameSession::Outcome::Lost:
        std::snprintf(buf, sizeof buf, "result: lost level %d in %.1f s", level, session_.finishSeconds());
        break;
    case GameSession::Outcome::Playing:
        std::snprintf(buf, sizeof buf, "result: unfinished level %d after %.1f s", level, session_.secondsInScene());
        break;
    }
    return buf;
}

void GameApp::step(float dt) {
    if (options_.bot) bot_.beforeFrame(dt);
    const std::uint64_t allocBefore = heapAllocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    runtime_->tick(dt);
    const auto t1 = std::chrono::steady_clock::now();
    Haptics::update(dt);
    simulatedSeconds_ += dt;
    ++frames_;
    session_.addTime(dt);
    session_.afterFrame();
    if (finishedAt_ < 0 && session_.outcome() != GameSession::Outcome::Playing) finishedAt_ = simulatedSeconds_;
    if (options_.bench)
        bench_.addFrame(simulatedSeconds_, std::chrono::duration<double, std::micro>(t1 - t0).count(), allocBefore,
                        heapAllocationCount());
}

int GameApp::run() {
    if (!setUp()) return 1;
    if (!options_.headless) {
        presentation_ = std::make_unique<Presentation>();
        std::string error;
        WindowSettings window;
        if (options_.window) {
            window.width = options_.window->first;
            window.height = options_.window->second;
        }
        if (!presentation_->start(window, error)) {
            presentation_.reset();
            if (!options_.screenshot.empty()) {
                log::error("--screenshot needs a window: {}", error);
                return 1;
            }
            log::warning("no window ({}); running headless", error);
        }
    } else if (!options_.screenshot.empty()) {
        log::error("--screenshot needs a window; drop --headless (SDL_VIDEODRIVER=offscreen works without a display)");
        return 1;
    }
    if (!loadFirstScene()) return 1;
    if (options_.hold) Input::setPointer(true, {options_.hold->first, options_.hold->second});
    if (!presentation_) {
        runHeadless();
        return finish(0);
    }
    log::info("running \"{}\" in a window", runtime_->activeScene().name());
    clock_ = presentation_->seconds();
    // In the browser this call does not return: the page's animation frames call windowedFrame()
    // and the run ends in finish(), so exitCode_ is only read natively.
    presentation_->runLoop([this] { return windowedFrame(); }, [this] { exitCode_ = finish(saveScreenshot()); });
    return exitCode_;
}

int GameApp::finish(int code) {
    const std::string result = resultLine();
    runtime_->quit();
    if (presentation_) presentation_->stop();
    log::info("ran {} frames ({} s simulated)", frames_, simulatedSeconds_);
    if (options_.bench) std::printf("%s\n", bench_.report().c_str());
    if (!result.empty()) std::printf("%s\n", result.c_str());
    std::fflush(stdout);
    return code;
}

void GameApp::runHeadless() {
    log::info("running \"{}\" headless", runtime_->activeScene().name());
    while (!limitReached()) step(kHeadlessFrame);
}

bool GameApp::windowedFrame() {
    if (limitReached() || !presentation_->pumpEvents()) return false;
    if (presentation_->paused()) {
        // Nothing steps while the game is hidden, and the time away is no frame.
        clock_ = presentation_->seconds();
        return true;
    }
    float dt = kHeadlessFrame;
    if (presentation_->onScreen() && !options_.fixedStep) {
        // Real time on a real screen (vsync paces the loop); the runtime clamps long stalls.
        const double now = presentation_->seconds();
        // A stall (a slow first frame, a dragged window) counts as one long frame at most.
        dt = std::min(static_cast<float>(now - clock_), Time::maximumDeltaTime());
        clock_ = now;
    }
    step(dt);
    presentation_->renderFrame();
    continueAfterFinish();
    return true;
}

int GameApp::saveScreenshot() {
    if (options_.screenshot.empty()) return 0;
    std::string error;
    if (!presentation_->saveScreenshot(options_.screenshot, error)) {
        log::error("screenshot: {}", error);
        return 1;
    }
    log::info("wrote {}", options_.screenshot);
    return 0;
}

} // namespace rr
