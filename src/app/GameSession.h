#pragma once
// Follows the play of level scenes for the application: presses play on scenes that have no
// start screen yet, and tells how the current level ended.

#include <cstdint>
#include <string>

namespace rr {

class Scene;

class GameSession {
public:
    enum class Outcome { Playing, Won, Lost };

    // Call once per frame, after the runtime's tick.
    void afterFrame();
    Outcome outcome() const;
    // The level number of the scene being played (0 when it is not a level).
    int levelNumber() const;
    // Simulated seconds since the current scene started.
    double secondsInScene() const { return secondsInScene_; }
    void addTime(double dt) { secondsInScene_ += dt; }
    // Simulated seconds from the scene's start to the moment its outcome was decided.
    double finishSeconds() const { return finishSeconds_ >= 0 ? finishSeconds_ : secondsInScene_; }
    // Whether the current scene's play has been started.
    bool playStarted() const { return playStarted_; }

private:
    const Scene* scene_ = nullptr;
    std::uint64_t framesInScene_ = 0;
    double secondsInScene_ = 0;
    bool playStarted_ = false;
    double finishSeconds_ = -1;
};

} // namespace rr
