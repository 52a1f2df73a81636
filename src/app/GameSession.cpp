/*
 * Watches the active scene and the menu once a frame and turns what it sees into one result per
 * decided level. A change of scene address closes the old level and clears the per-scene counters;
 * only then are the frame's shots, level number, coins and outcome read in. The application adds
 * the frame's time before it calls afterFrame(), so the frame that brings in a new scene is not on
 * that scene's clock. Results collect in finished_, and takeNew() hands each one over once.
 */
#include "app/GameSession.h"

#include "level/GX_LevelInfo.h"
#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "weapon/GunMovement.h"
#include "weapon/RopeGun.h"
#include "platform/core/Runtime.h"

#include <cstdio>

namespace rr {

bool GameSession::afterFrame() {
    Runtime& rt = Runtime::get();
    bool changed = false;
    if (&rt.activeScene() != scene_) {
        // The scene of a decided level was left: that is its result.
        if (scene_ && level_ > 0 && outcome_ != Outcome::Playing) {
            // Taken before the resets below: level_, outcome_ and the counters still describe the
            // scene that was left, while levelNumber() already reads the new one.
            LevelResult r = current();
            r.nextLevel = levelNumber();
            finished_.push_back(r);
        }
        scene_ = &rt.activeScene();
        secondsInScene_ = 0;
        finishSeconds_ = -1;
        outcome_ = Outcome::Playing;
        startCoins_ = -1;
        coinsPaid_ = 0;
        shots_ = 0;
        gun_.reset();
        gunShotsSeen_ = 0;
        changed = true;
    }
    countShots();
    level_ = levelNumber();
    if (const UiManager* menu = UiManager::instance.get()) {
        if (startCoins_ < 0 && menu->InitComplete) startCoins_ = menu->coin;
        // Only what the balance gains counts as paid: shop and upgrade purchases take coins
        // away and are not rewards, so a level where the player shopped still says what it paid.
        else if (startCoins_ >= 0 && menu->coin > lastCoins_) coinsPaid_ += menu->coin - lastCoins_;
        lastCoins_ = menu->coin;
    }
    if (outcome_ == Outcome::Playing) {
        // Latched: once decided, the outcome and its time stay until the scene changes, even if
        // the menu's flags change later.
        outcome_ = outcome();
        if (outcome_ != Outcome::Playing) finishSeconds_ = secondsInScene_;
    }
    return changed;
}

void GameSession::countShots() {
    GunMovement* rig = GunMovement::instance.get();
    RopeGun* gun = rig && rig->gameObject()->activeInHierarchy() ? rig->gameObject()->getComponentInChildren<RopeGun>(true) : nullptr;
    if (!gun) return;
    if (gun_ != Ref<RopeGun>(gun)) {
        gun_ = gun;
        gunShotsSeen_ = 0;
    }
    // Adds only the growth since the last look: a count going from 5 to 8 adds 3, and a different
    // gun first seen at 2 adds 2.
    shots_ += gun->shotCount - gunShotsSeen_;
    gunShotsSeen_ = gun->shotCount;
}

GameSession::Outcome GameSession::outcome() const {
    const UiManager* menu = UiManager::instance.get();
    if (!menu || !menu->FinishGame) return Outcome::Playing;
    return menu->finishCode == UiManager::kLost ? Outcome::Lost : Outcome::Won;
}

int GameSession::levelNumber() const {
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    return info ? info->levelIndex : 0;
}

GameSession::LevelResult GameSession::current() const {
    LevelResult r;
    r.level = level_;
    r.outcome = outcome_;
    r.seconds = finishSeconds();
    r.coinsPaid = coinsPaid_;
    r.shots = shots_;
    return r;
}

std::vector<GameSession::LevelResult> GameSession::takeNew() {
    // finished_ only grows, so handedOver_ works as an index into it: with three results and two
    // handed over, just the third is copied.
    std::vector<LevelResult> out(finished_.begin() + static_cast<std::ptrdiff_t>(handedOver_), finished_.end());
    handedOver_ = finished_.size();
    return out;
}

std::string GameSession::describe(const LevelResult& r) {
    char buf[160];
    switch (r.outcome) {
    case Outcome::Won:
        std::snprintf(buf, sizeof buf, "result: won level %d in %.1f s, paid %d coins, fired %d shots", r.level, r.seconds,
                      r.coinsPaid, r.shots);
        break;
    case Outcome::Lost:
        std::snprintf(buf, sizeof buf, "result: lost level %d in %.1f s, paid %d coins, fired %d shots", r.level, r.seconds,
                      r.coinsPaid, r.shots);
        break;
    case Outcome::Playing:
        std::snprintf(buf, sizeof buf, "result: unfinished level %d after %.1f s, fired %d shots", r.level, r.seconds, r.shots);
        break;
    }
    return buf;
}

} // namespace rr
