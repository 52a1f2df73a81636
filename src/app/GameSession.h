#pragma once
// Follows the play of level scenes for the application: how each level ended, how long it took
// and how many coins its finish paid. It only watches: the menus and the bot drive the game.

#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rr {

class RopeGun;
class Scene;

class GameSession {
public:
    enum class Outcome { Playing, Won, Lost };

    // A level scene that was left after its outcome was decided.
    struct LevelResult {
        int level = 0;
        Outcome outcome = Outcome::Playing;
        double seconds = 0;   // from the scene's start to the outcome
        int coinsPaid = 0;    // the coins the balance gained in the scene (rewards; purchases do not count)
        int nextLevel = 0;    // the level whose scene came next (0 when it was not a level)
        int shots = 0;        // projectiles the player's gun launched in the scene
    };

    // Call once per frame, after the runtime's tick. Returns true when a new scene became active.
    bool afterFrame();
    // How the current level ended so far (decided once, by the first finish).
    Outcome outcome() const;
    // The level number of the scene being played (0 when it is not a level).
    int levelNumber() const;
    // Simulated seconds since the current scene started.
    double secondsInScene() const { return secondsInScene_; }
    void addTime(double dt) { secondsInScene_ += dt; }
    // Simulated seconds from the scene's start to the moment its outcome was decided.
    double finishSeconds() const { return finishSeconds_ >= 0 ? finishSeconds_ : secondsInScene_; }
    // Seconds since the outcome was decided (0 while playing).
    double secondsSinceFinish() const { return finishSeconds_ >= 0 ? secondsInScene_ - finishSeconds_ : 0; }
    // The current level as a result (for a run that stops inside it).
    LevelResult current() const;
    // Levels left so far, in order; takeNew() hands over those not yet handed over.
    const std::vector<LevelResult>& finished() const { return finished_; }
    std::vector<LevelResult> takeNew();

    // "result: won level 3 in 41.2 s, paid 25 coins, fired 60 shots" and the like.
    static std::string describe(const LevelResult& r);

private:
    const Scene* scene_ = nullptr;
    double secondsInScene_ = 0;
    double finishSeconds_ = -1;
    int level_ = 0;
    Outcome outcome_ = Outcome::Playing;
    int startCoins_ = -1;
    int lastCoins_ = 0;
    int coinsPaid_ = 0;   // the balance's gains since set-up
    // Shots of the scene: the active gun's count as last seen, added up across gun changes.
    void countShots();
    int shots_ = 0;
    Ref<RopeGun> gun_;
    int gunShotsSeen_ = 0;
    std::vector<LevelResult> finished_;
    std::size_t handedOver_ = 0;
};

} // namespace rr
