/*
 * Turns the command line into one outcome: usage text, a level check or the game itself, whose
 * result becomes the exit status.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/LevelCheckRun.h"

#include <cstdio>

int main(int argc, char** argv) {
    // The start-up trace counts from here: what runs before main (the dynamic loader) is outside.
    const auto started = rr::StartupTrace::Clock::now();
    rr::CommandLine options = rr::CommandLine::parse(argc, argv);
    // Tested before the errors, so help wins over a bad argument and exits with 0.
    if (options.help) {
        std::fputs(rr::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (!options.errors.empty()) {
        for (const auto& e : options.errors) std::fprintf(stderr, "ragdoll-rails: %s\n", e.c_str());
        std::fputs(rr::CommandLine::usage().c_str(), stderr);
        return 2;
    }
    // Either option alone selects the check, which returns before a GameApp is constructed.
    if (options.checkLevels || !options.checkFile.empty()) return rr::runLevelCheck(options);
    rr::GameApp app(std::move(options), started);
    return app.run();
}
