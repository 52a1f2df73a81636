#pragma once
// The level checker: reads level files without playing them and reports every problem it
// finds, each with the file and the object it concerns. The loader reports what it cannot read
// (unknown components and fields, references to missing objects, templates and assets); the
// checks here add what only the game knows: a waypoint chain the rig cannot play, stops that
// hold the rig with no enemy registered, enemies at stops the rig never stands at, spawn
// points on top of each other, and things placed off the playable ground.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class GameObject;

struct LevelProblem {
    std::string file;    // the scene file
    std::string object;  // names from the root to the object ("Enemies/Enemy 3"); "" for the file
    std::string message; // what is wrong (for loader problems, from the JSON path on)
};

class LevelChecker {
public:
    // The rig needs a start, at least one stop and the point after the winning one.
    static constexpr int kMinWaypoints = 3;
    // Two enemies whose feet stand closer than this (horizontally) overlap as they spawn.
    static constexpr float kMinSpawnSpacing = 1.0f;

    // Every problem of one scene file.
    static std::vector<LevelProblem> checkFile(const std::filesystem::path& file);
    // The same for scene JSON given as text; `name` stands for the file.
    static std::vector<LevelProblem> checkText(std::string_view jsonText, std::string_view name);
    // The game's checks on a level built (staged) from `file`.
    static void checkLevel(const std::vector<GameObject*>& roots, const std::string& file,
                           std::vector<LevelProblem>& out);
    // "assets/levels/Level 2.json: Enemies/Enemy 3: ..." for the console.
    static std::string describe(const LevelProblem& p);
};

} // namespace rr
