#include "app/GameSession.h"

#include "level/GX_LevelInfo.h"
#include "level/GameManager.h"
#include "menus/UiManager.h"
#include "platform/core/Runtime.h"

namespace rr {

void GameSession::afterFrame() {
    Runtime& rt = Runtime::get();
    if (&rt.activeScene() != scene_) {
        scene_ = &rt.activeScene();
        framesInScene_ = 0;
        secondsInScene_ = 0;
        playStarted_ = false;
        finishSeconds_ = -1;
    }
    ++framesInScene_;
    if (finishSeconds_ < 0 && outcome() != Outcome::Playing) finishSeconds_ = secondsInScene_;
    // Levels do not have their start screen yet: once the scene has run its start hooks, do
    // what the play button does.
    if (!playStarted_ && framesInScene_ >= 2 && UiManager::instance) {
        UiManager* menu = UiManager::instance.get();
        if (!menu->playBtn) {
            playStarted_ = true;
            menu->OnPlayBtn();
        }
    }
}

GameSession::Outcome GameSession::outcome() const {
    const UiManager* menu = UiManager::instance.get();
    if (!menu || !menu->FinishGame) return Outcome::Playing;
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->loseGame ? Outcome::Lost : Outcome::Won;
}

int GameSession::levelNumber() const {
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    return info ? info->levelIndex : 0;
}

} // namespace rr
