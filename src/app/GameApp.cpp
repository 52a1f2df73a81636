#include "app/GameApp.h"

#include "app/AllocationCounter.h"
#include "app/BenchStats.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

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
    return runtime_->quitRequested();
}

int GameApp::run() {
    if (!setUp()) return 1;
    if (!loadFirstScene()) return 1;
    const Scene& scene = runtime_->activeScene();
    log::info("running \"{}\" headless", scene.name());
    BenchStats bench;
    while (!limitReached()) {
        const std::uint64_t allocBefore = heapAllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        runtime_->tick(kHeadlessFrame);
        const auto t1 = std::chrono::steady_clock::now();
        simulatedSeconds_ += kHeadlessFrame;
        ++frames_;
        if (options_.bench)
            bench.addFrame(simulatedSeconds_, std::chrono::duration<double, std::micro>(t1 - t0).count(), allocBefore,
                           heapAllocationCount());
    }
    runtime_->quit();
    log::info("ran {} frames ({} s simulated)", frames_, simulatedSeconds_);
    if (options_.bench) std::printf("%s\n", bench.report().c_str());
    return 0;
}

} // namespace rr
