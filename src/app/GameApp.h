#pragma once
// The application: sets the runtime up from the command line, loads the first scene and runs
// the frame loop until the run's limit, a quit request or the window closing.

#include "app/BenchStats.h"
#include "app/Bot.h"
#include "app/UiWalk.h"
#include "app/CommandLine.h"
#include "app/DebugOverlay.h"
#include "app/GameSession.h"
#include "app/LevelReloader.h"
#include "app/Replay.h"

#include "platform/time/StartupTrace.h"

#include <memory>
#include <string>
#include <vector>

namespace rr {

class Runtime;
class Presentation;

class GameApp {
public:
    // `started`: when the process started, as main() saw it (the start-up trace counts from it).
    explicit GameApp(CommandLine options, StartupTrace::Clock::time_point started = StartupTrace::Clock::now());
    ~GameApp();

    // Returns the process exit code.
    int run();

private:
    bool setUp();
    bool loadFirstScene();
    // The levels named by --level / --levels are in the build list (else usage text on stderr).
    bool levelsExist() const;
    bool limitReached() const;
    // The bot drives the pointer (--bot, --bot-idle, --bot-touch, --hold).
    bool botPlays() const { return options_.bot || options_.botIdle || options_.botTouch || options_.hold; }
    // One frame of the runtime (and the bench figures when asked for).
    void step(float dt);
    void runHeadless();
    // One frame of windowed play (events, step, draw); false once the run is over.
    bool windowedFrame();
    // The --screenshot of the last frame; the exit code it makes.
    int saveScreenshot();
    // Ends the run: prints the closing lines, quits the runtime, closes the window. Returns
    // `code`.
    int finish(int code);
    // After each frame: a new scene, finished levels to report, the run's end.
    void followLevels();
    // Prints the result lines of levels left since the last call.
    void printFinished();
    // The closing lines of a run: the level being played, and with --levels the summary.
    std::vector<std::string> closingLines();
    // --screenshot-when: the named object has shown for long enough.
    bool screenshotDue();
    // --replay: reads the replay and takes its level and seed; false (logged) when it cannot
    // be played, as when another build recorded it.
    bool prepareReplay();
    // --record: starts recording once the first scene is loaded, and writes the file at the end.
    void startRecording();
    bool finishRecording();
    // The window build's keys: F1 the debug overlay, F5 the hot reload, F11 fullscreen.
    void handleWindowKeys();
    // After each windowed frame: the outcome of a hot reload, the overlay's figures.
    void afterWindowedFrame(float dt);
    // After the first frame: prints the start-up stages with --startup-trace.
    void reportStartup();

    CommandLine options_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Presentation> presentation_;
    double simulatedSeconds_ = 0;
    std::uint64_t frames_ = 0;
    BenchStats bench_;
    GameSession session_;
    Bot bot_;
    UiWalk walk_;
    bool stop_ = false;          // the run has played what it was asked to
    bool stoppedInLevel_ = false; // ... and stopped inside a finished level nobody left
    double shownAt_ = -1;        // when the object of --screenshot-when first showed
    bool unfocused_ = false;
    double clock_ = 0; // the presentation's clock at the last windowed frame
    int exitCode_ = 0;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    DebugOverlay overlay_;
    LevelReloader reloader_;
    FrameFigures figures_;
    double messageSeconds_ = -1; // how much longer a passing message shows (-1: until replaced)
    StartupTrace startup_;
    bool startupDone_ = false;   // the first frame was shown (and the trace printed, if asked)
};

} // namespace rr
