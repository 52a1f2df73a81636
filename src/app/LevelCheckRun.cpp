/*
 * Collects the level files to check, either the one named in the options or the whole build list,
 * runs the checker on each and turns the number of problems into the exit code. The layers are
 * loaded before the first file is checked, and a failure there ends the run. Finding no file to
 * check also returns 1, so that an empty run does not pass for a good one.
 */
#include "app/LevelCheckRun.h"

#include "app/CommandLine.h"
#include "level/LevelChecker.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneManager.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace rr {

namespace {
// A file named on the command line: as given, else under the assets folder.
std::filesystem::path locate(const std::string& name) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) return name;
    if (auto p = Assets::resolve(name); p && std::filesystem::is_regular_file(*p, ec)) return *p;
    // Neither place has it: the name goes back unchanged, and the caller's own file test then
    // reports it.
    return name;
}

// Files inside the working folder are named from there ("assets/levels/Level 2.json").
std::filesystem::path shortName(const std::filesystem::path& file) {
    std::error_code ec;
    const auto rel = std::filesystem::relative(file, std::filesystem::current_path(ec), ec);
    // A leading ".." means the file lies outside the working folder: from /game, /game/a.json
    // becomes a.json, but /other/a.json would become ../other/a.json and is kept as given.
    if (ec || rel.empty() || *rel.begin() == "..") return file;
    return rel;
}
} // namespace

int runLevelCheck(const CommandLine& options) {
    log::setMinimumLevel(options.logLevel);
    Runtime runtime;
    std::string error;
    if (!Layers::load(error)) {
        log::error("{}", error);
        return 1;
    }
    std::vector<std::filesystem::path> files;
    if (!options.checkFile.empty()) {
        const auto file = locate(options.checkFile);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            std::printf("check: %s: no such file\n", options.checkFile.c_str());
            return 1;
        }
        files.push_back(shortName(file));
    } else {
        SceneManager::scanBuildList();
        for (const BuildEntry& e : SceneManager::buildList()) files.push_back(shortName(e.file));
        if (files.empty()) {
            std::printf("check: no level scenes in %s\n", (Assets::root() / "levels").string().c_str());
            return 1;
        }
    }
    std::size_t problems = 0, badFiles = 0;
    for (const auto& file : files) {
        const std::vector<LevelProblem> found = LevelChecker::checkFile(file);
        for (const LevelProblem& p : found) std::printf("%s\n", LevelChecker::describe(p).c_str());
        // Files with 0, 2 and 1 problems give "3 problems in 2 of 3 level files" and exit code 1.
        problems += found.size();
        if (!found.empty()) ++badFiles;
    }
    if (problems == 0)
        std::printf("check: %zu level file%s, no problems\n", files.size(), files.size() == 1 ? "" : "s");
    else
        std::printf("check: %zu problem%s in %zu of %zu level files\n", problems, problems == 1 ? "" : "s", badFiles,
                    files.size());
    std::fflush(stdout);
    return problems == 0 ? 0 : 1;
}

} // namespace rr
