#include "app/LevelReloader.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/SceneManager.h"

#include <filesystem>

namespace rr {

bool LevelReloader::request() {
    Scene& scene = SceneManager::activeScene();
    file_ = scene.path();
    std::error_code ec;
    // Scenes built from text carry their name as the path; there is no file behind them.
    if (file_.empty() || !std::filesystem::is_regular_file(file_, ec)) {
        error_ = "\"" + scene.name() + "\" was not loaded from a file: nothing to reload";
        return false;
    }
    // Templates are read again too: the edit may be in one. Instances already in play keep the
    // template they were made from.
    Resources::clearCache();
    if (!SceneManager::reloadActiveScene()) {
        error_ = file_ + ": cannot be reloaded";
        return false;
    }
    pending_ = true;
    before_ = &scene;
    log::info("hot reload: reading {} again", file_);
    return true;
}

LevelReloader::Result LevelReloader::afterFrame() {
    if (!pending_) return Result::None;
    pending_ = false;
    // A load that fails keeps the running scene and leaves its error.
    if (&SceneManager::activeScene() == before_ || !SceneManager::lastError().empty()) {
        error_ = SceneManager::lastError().empty() ? file_ + ": did not load" : SceneManager::lastError();
        log::error("hot reload: {} (the running level stays)", error_);
        return Result::Failed;
    }
    error_.clear();
    log::info("hot reload: {} reloaded", file_);
    return Result::Reloaded;
}

} // namespace rr
