#include "app/GameApp.h"

#include "app/AllocationCounter.h"
#include "app/BenchStats.h"
#include "app/BuildVersion.h"

#include "level/FadeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/presentation/Presentation.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/window/Screen.h"
#if defined(__EMSCRIPTEN__)
#include "platform/window/PlatformBackend.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace rr {

namespace {
// The headless loop advances simulated time by one 60 Hz frame per iteration.
constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A level that nobody leaves after its finish (an idle bot) ends the run this much later.
constexpr double kIdleAfterFinish = 15.0;
} // namespace

GameApp::GameApp(CommandLine options, StartupTrace::Clock::time_point started)
    : options_(std::move(options)), startup_(started) {}
GameApp::~GameApp() = default;

bool GameApp::setUp() {
    log::setMinimumLevel(options_.logLevel);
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
    const int level = options_.levels ? options_.levels->first : options_.level.value_or(1);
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
    return stop_ || runtime_->quitRequested();
}

void GameApp::followLevels() {
    if (session_.afterFrame()) {
        // The command line chose the level: the saved one must not redirect this scene (a
        // retry reloads the scene, whose resume check would otherwise jump to the saved level).
        if ((options_.level || options_.levels) && FadeManager::instance) FadeManager::instance->LoadSave = false;
        shownAt_ = -1;
    }
    printFinished();
    const auto& done = session_.finished();
    if (options_.levels) {
        // Done once the last level of the range has been left forward (won, or skipped).
        for (const auto& r : done)
            if (r.level == options_.levels->second &&
                (r.outcome == GameSession::Outcome::Won || r.nextLevel != r.level))
                stop_ = true;
    } else if (!presentation_ || botPlays()) {
        // One level: the run ends when its scene is left, or when nobody leaves it.
        if (!done.empty()) stop_ = true;
    }
    if (session_.outcome() != GameSession::Outcome::Playing && session_.secondsSinceFinish() >= kIdleAfterFinish &&
        (!presentation_ || botPlays())) {
        stop_ = true;
        stoppedInLevel_ = true;
    }
}

void GameApp::printFinished() {
    for (const auto& r : session_.takeNew()) std::printf("%s\n", GameSession::describe(r).c_str());
    std::fflush(stdout);
}

std::vector<std::string> GameApp::closingLines() {
    std::vector<std::string> lines;
    for (const auto& r : session_.takeNew()) lines.push_back(GameSession::describe(r));
    const auto& done = session_.finished();
    // A run stopped by a limit (or a window closed) inside a level says how far that level got.
    if (session_.levelNumber() > 0 && (!stop_ || stoppedInLevel_)) lines.push_back(GameSession::describe(session_.current()));
    if (options_.levels) {
        const int from = options_.levels->first, to = options_.levels->second;
        int won = 0;
        for (int level = from; level <= to; ++level)
            for (const auto& r : done)
                if (r.level == level && r.outcome == GameSession::Outcome::Won) {
                    ++won;
                    break;
                }
        lines.push_back(format("result: won {} of {} levels", won, to - from + 1));
    }
    return lines;
}

bool GameApp::screenshotDue() {
    if (options_.screenshotWhen.empty()) return false;
    if (shownAt_ < 0) {
        if (findObject(options_.screenshotWhen)) shownAt_ = simulatedSeconds_;
        return false;
    }
    return simulatedSeconds_ + 1e-9 >= shownAt_ + options_.screenshotDelay;
}

bool GameApp::prepareReplay() {
    Replay replay;
    std::string error;
    if (!Replay::read(options_.replayFile, replay, error)) {
        log::error("{}", error);
        return false;
    }
    if (replay.build != buildVersion()) {
        log::error("{}: recorded by build {}, and this is build {}: another build may play it differently, so it is "
                   "not played",
                   options_.replayFile, replay.build, buildVersion());
        return false;
    }
    options_.seed = replay.seed;
    options_.level = replay.level;
    options_.levels = replay.levels;
    options_.scene = replay.scene;
    // The replay decides how long the run lasts; its input needs no window.
    options_.frames = replay.frames;
    options_.seconds.reset();
    options_.headless = true;
    player_ = std::make_unique<ReplayPlayer>(std::move(replay));
    return true;
}

void GameApp::startRecording() {
    Replay header;
    header.build = buildVersion();
    header.seed = options_.seed;
    header.level = options_.level;
    header.levels = options_.levels;
    header.scene = options_.scene;
    header.screenWidth = Screen::width();
    header.screenHeight = Screen::height();
    recorder_ = std::make_unique<ReplayRecorder>(std::move(header));
}

bool GameApp::finishRecording() {
    if (!recorder_) return true;
    std::string error;
    if (!recorder_->replay().write(options_.recordFile, error)) {
        log::error("{}", error);
        return false;
    }
    log::info("wrote the replay {} ({} frames)", options_.recordFile, recorder_->replay().frames);
    return true;
}

void GameApp::step(float dt) {
    if (player_) dt = player_->beforeFrame(frames_ + 1);
    if (recorder_) recorder_->beforeFrame();
    // A scripted walk through the menus has the pointer first; the bot plays once it is done.
    const bool walking = !options_.uiWalk.empty() && walk_.beforeFrame(dt);
    if (!walking && botPlays()) bot_.beforeFrame(dt);
    if (options_.allocTrace) AllocationTrace::beginFrame();
    const std::uint64_t allocBefore = heapAllocationCount();
    const PhysicsWorld::Timing physicsBefore = runtime_->system<PhysicsWorld>().timing();
    const std::uint64_t loadsBefore = runtime_->sceneLoads();
    const auto t0 = std::chrono::steady_clock::now();
    runtime_->tick(dt);
    const auto t1 = std::chrono::steady_clock::now();
    const bool loadedScene = runtime_->sceneLoads() != loadsBefore;
    const std::uint64_t allocAfter = heapAllocationCount();
    if (options_.allocTrace) {
        // The trace keeps the frames the figures count.
        if (bench_.counts(simulatedSeconds_ + dt, loadedScene))
            AllocationTrace::commitFrame();
        else
            AllocationTrace::discardFrame();
    }
    if (presentation_) {
        const PhysicsWorld& physics = runtime_->system<PhysicsWorld>();
        const PhysicsWorld::Timing physicsAfter = physics.timing();
        const PhysicsWorld::Stats bodies = physics.stats();
        figures_.frameMilliseconds = dt * 1000.0;
        figures_.physicsMilliseconds = (physicsAfter.seconds - physicsBefore.seconds) * 1000.0;
        figures_.physicsSteps = static_cast<int>(physicsAfter.steps - physicsBefore.steps);
        figures_.awakeBodies = bodies.awakeBodies;
        figures_.bodies = bodies.bodies;
        figures_.drawCalls = presentation_->stats().drawCalls;
        figures_.allocations = allocAfter - allocBefore;
    }
    Haptics::update(dt);
    simulatedSeconds_ += dt;
    ++frames_;
    session_.addTime(dt);
    if (recorder_) recorder_->afterFrame(dt);
    followLevels();
    if (options_.unfocusAt && !unfocused_ && simulatedSeconds_ + 1e-9 >= *options_.unfocusAt) {
        unfocused_ = true;
        Screen::setFocus(false);
    }
    if (options_.bench)
        bench_.addFrame(simulatedSeconds_, std::chrono::duration<double, std::micro>(t1 - t0).count(), allocBefore,
                        allocAfter, loadedScene);
}

bool GameApp::levelsExist() const {
    std::vector<int> asked;
    if (options_.level) asked.push_back(*options_.level);
    if (options_.levels) asked.insert(asked.end(), {options_.levels->first, options_.levels->second});
    for (int level : asked)
        if (SceneManager::buildIndexOf("Level " + std::to_string(level)) < 0) {
            std::fprintf(stderr, "ragdoll-rails: there is no \"Level %d\" (the build has %d levels)\n", level,
                         SceneManager::sceneCountInBuildSettings());
            std::fputs(CommandLine::usage().c_str(), stderr);
            return false;
        }
    return true;
}

int GameApp::run() {
    if (!options_.replayFile.empty() && !prepareReplay()) return 1;
    if (!setUp()) return 1;
    startup_.mark("set-up: layers, build list");
    if (options_.allocTrace) {
        if (AllocationTrace::available())
            AllocationTrace::enable();
        else
            log::warning("--alloc-trace: this build cannot record call stacks (it does not count malloc)");
    }
    // A level number the build does not have is a usage error, like any other bad value.
    if (options_.scene.empty() && !levelsExist()) return 2;
    if (!options_.headless) {
        presentation_ = std::make_unique<Presentation>();
        std::string error;
        WindowSettings window;
        if (options_.window) {
            window.width = options_.window->first;
            window.height = options_.window->second;
        }
        if (!presentation_->start(window, error, &startup_)) {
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
    if (player_) Screen::setSize(player_->replay().screenWidth, player_->replay().screenHeight);
    if (!loadFirstScene()) return 1;
    startup_.mark("level load");
    if (!options_.recordFile.empty()) startRecording();
    // The level chosen on the command line is played, not the saved one (its start comes with
    // the first frame; later scenes are caught as they load, in followLevels).
    if ((options_.level || options_.levels) && FadeManager::instance) FadeManager::instance->LoadSave = false;
    // --hold goes through the bot's injection like every other pointer the run drives, in a
    // window or headless: it presses play, then the finger rests at the point.
    if (options_.hold) bot_.holdAt = Vec2(options_.hold->first, options_.hold->second);
    if (options_.botIdle) bot_.idle = true;
    if (options_.botTouch) bot_.touch = true;
    if (options_.botSkill) bot_.setSkill(*options_.botSkill, options_.seed);
    if (!options_.uiWalk.empty() && !walk_.start(options_.uiWalk)) {
        log::error("no ui walk named \"{}\"", options_.uiWalk);
        return 1;
    }
#if defined(__EMSCRIPTEN__)
    // In the page the bot's finger is a touch on the canvas, like a phone player's.
    if (presentation_) bot_.finger = [](bool down, Vec2 at) { return dispatchPageTouch(down, at.x, at.y); };
#endif
    if (!presentation_) {
        runHeadless();
        return finish(0);
    }
    log::info("running \"{}\" in a window", runtime_->activeScene().name());
    if (options_.debugOverlay) overlay_.toggle();
    clock_ = presentation_->seconds();
    // In the browser this call does not return: the page's animation frames call windowedFrame()
    // and the run ends in finish(), so exitCode_ is only read natively.
    presentation_->runLoop([this] { return windowedFrame(); }, [this] { exitCode_ = finish(saveScreenshot()); });
    return exitCode_;
}

int GameApp::finish(int code) {
    if (walk_.failed()) code = 1;
    if (!finishRecording() && code == 0) code = 1;
    // Read before quitting: the level's scene goes with it.
    const std::vector<std::string> closing = closingLines();
    runtime_->quit();
    if (presentation_) presentation_->stop();
    log::info("ran {} frames ({} s simulated)", frames_, simulatedSeconds_);
    if (options_.bench) std::printf("%s\n", bench_.report().c_str());
    if (options_.allocTrace) AllocationTrace::print(stdout);
    for (const std::string& line : closing) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return code;
}

void GameApp::runHeadless() {
    log::info("running \"{}\" headless", runtime_->activeScene().name());
    while (!limitReached()) {
        step(kHeadlessFrame);
        if (!startupDone_) {
            startup_.mark("first frame: update");
            reportStartup();
        }
    }
}

void GameApp::reportStartup() {
    startupDone_ = true;
    if (!options_.startupTrace) return;
    if (presentation_) presentation_->traceBackgroundWork(startup_);
    std::fputs(startup_.report().c_str(), stdout);
    std::fflush(stdout);
}

void GameApp::handleWindowKeys() {
    if (Input::getKeyDown(KeyCode::F11)) presentation_->toggleFullscreen();
    if (Input::getKeyDown(KeyCode::F1)) overlay_.toggle();
    if (Input::getKeyDown(KeyCode::F5) && !reloader_.request()) {
        log::error("hot reload: {}", reloader_.error());
        overlay_.setMessage("F5: " + reloader_.error(), Color(1, 0.35f, 0.3f, 1));
        messageSeconds_ = -1;
    }
}

void GameApp::afterWindowedFrame(float dt) {
    switch (reloader_.afterFrame()) {
    case LevelReloader::Result::None: break;
    case LevelReloader::Result::Reloaded:
        // The reloaded level is the one shown, whatever the save says.
        if (FadeManager::instance) FadeManager::instance->LoadSave = false;
        overlay_.setMessage("reloaded " + reloader_.file(), Color(0.6f, 1, 0.6f, 1));
        messageSeconds_ = 2.5;
        break;
    case LevelReloader::Result::Failed:
        // Stays up until the next reload: the file needs mending.
        overlay_.setMessage("F5 reload failed, the level keeps running:\n" + reloader_.error(), Color(1, 0.35f, 0.3f, 1));
        messageSeconds_ = -1;
        break;
    }
    if (messageSeconds_ >= 0 && (messageSeconds_ -= dt) < 0) overlay_.setMessage("", Color(1, 1, 1, 1));
    overlay_.afterFrame(figures_, presentation_.get());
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
    handleWindowKeys();
    step(dt);
    afterWindowedFrame(dt);
    if (startupDone_) {
        presentation_->renderFrame();
    } else {
        startup_.mark("first frame: update");
        presentation_->renderFrame(&startup_);
        presentation_->afterFirstFrame();
        reportStartup();
    }
    return !screenshotDue();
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
