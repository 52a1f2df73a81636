#pragma once
// A scripted walk through the menus (--ui-walk NAME): taps named buttons where they are on the
// screen, as a player would (through Input, once the button is visible, reachable and still),
// waits for the screens' animations, and prints what it saw ("walk: ..." lines on stdout). It
// never calls the game. When its steps are done the bot, if any, takes over; the walk keeps
// reporting the rig and the rope colour of each level played afterwards.
//
// Walks: "shop" opens the shop, buys a random gun and selects it, buys a random rope colour and
// selects it, buys one upgrade, goes back and presses play.

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace rr {

class Button;

class UiWalk {
public:
    // False when there is no walk of that name.
    bool start(const std::string& name);
    static std::vector<std::string> names();

    // Called once per frame before the runtime's tick. True while the walk has the pointer.
    bool beforeFrame(float dt);
    bool finished() const { return next_ >= steps_.size(); }
    // A step that could not be done (its button never became tappable).
    bool failed() const { return failed_; }

    // How long a button must stay visible, reachable and still before it is tapped.
    float settleSeconds = 0.35f;
    // A step that cannot be done within this long fails the walk.
    float stepTimeout = 20.0f;

private:
    struct Step {
        std::string what;                        // printed on failure
        std::function<bool(UiWalk&, float)> run; // true when done
    };
    void tap(std::string name, std::string under = {});
    void waitSeconds(float s);
    void waitUntil(std::string what, std::function<bool()> pred);
    void act(std::string what, std::function<void()> fn);
    bool tapNow(const std::string& name, const std::string& under, float dt);
    void report();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    float inStep_ = 0;
    bool failed_ = false;
    int tapFrames_ = 0;
    Vec2 tapAt_{0};
    Ref<Button> candidate_;
    Vec2 candidateAt_{0};
    float candidateFor_ = 0;
    // What the walk remembers between steps.
    int coinsBefore_ = 0;
    std::vector<int> ownedBefore_;
    Ref<Object> startedScene_;
    Ref<Object> reportedScene_;
};

} // namespace rr
