#pragma once
// The application: sets the runtime up from the command line, loads the first scene and runs
// the frame loop until the run's limit, a quit request or the window closing.

#include "app/BenchStats.h"
#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"

#include <memory>
#include <string>

namespace rr {

class Runtime;
class Presentation;

class GameApp {
public:
    explicit GameApp(CommandLine options);
    ~GameApp();

    // Returns the process exit code.
    int run();

private:
    bool setUp();
    bool loadFirstScene();
    bool limitReached() const;
    // One frame of the runtime (and the bench figures when asked for).
    void step(float dt);
    void runHeadless();
    // One frame of windowed play (events, step, draw); false once the run is over.
    bool windowedFrame();
    // The --screenshot of the last frame; the exit code it makes.
    int saveScreenshot();
    // Ends the run: quits the runtime, closes the window, prints the figures and the result
    // line. Returns `code`.
    int finish(int code);
    // Windowed play goes on to the next level (or retries) a little after a level ends.
    void continueAfterFinish();
    // The last line of a run: how the level ended and when ("" outside a level).
    std::string resultLine() const;

    CommandLine options_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Presentation> presentation_;
    double simulatedSeconds_ = 0;
    std::uint64_t frames_ = 0;
    BenchStats bench_;
    GameSession session_;
    Bot bot_;
    double finishedAt_ = -1; // simulated time at which the level's outcome was decided
    double clock_ = 0;       // the presentation's clock at the last windowed frame
    int exitCode_ = 0;
};

} // namespace rr
