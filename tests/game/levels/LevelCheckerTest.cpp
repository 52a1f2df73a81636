// The level checker: each kind of problem found in a small level broken for it, named by file
// and object; a sound level and every shipped level pass.

#include "support/RuntimeFixture.h"

#include "level/LevelChecker.h"
#include "platform/scenefile/SceneManager.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace rr::test {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;

// A small sound level: four waypoints (the rig waits at stops 0 and 1 and wins at stop 2), two
// enemies held at stop 1, and a ground under all of it.
Json soundLevel() {
    // "#id" refers to an object by its id, and "#waypoints/W1" to a named child of one. The
    // helpers below and the broken cases reach into this text by position, so the order of the
    // objects (level, waypoints, enemies, ground) and of the level's components must stay as it
    // is. The ground's 10 by 10 box scaled by 4 covers x from -20 to 20 and z from -5 to 35, which
    // takes in every waypoint and both enemies.
    return Json::parse(R"({"objects": [
 {"id": "level", "name": "Level", "components": [
   {"type": "GX_LevelInfo", "fields": {"levelIndex": 1, "_enemyParent": "#enemies", "_wayPointParent": "#waypoints"}},
   {"type": "GX_WaypointInfo", "fields": {"_wayPointParent": "#waypoints", "stages": [
      {"point": "#waypoints/W0", "enemies": []},
      {"point": "#waypoints/W1", "enemies": ["#e1", "#e2"]},
      {"point": "#waypoints/W2", "enemies": []},
      {"point": "#waypoints/W3", "enemies": []}]}}]},
 {"id": "waypoints", "name": "Waypoints", "children": [
   {"name": "W0", "position": [0, 1.4, 0]}, {"name": "W1", "position": [0, 1.4, 10]},
   {"name": "W2", "position": [0, 1.4, 20]}, {"name": "W3", "position": [0, 1.4, 30]}]},
 {"id": "enemies", "name": "Enemies", "children": [
   {"id": "e1", "template": "EnemyGrunt", "name": "Enemy 1", "position": [2, 0, 16]},
   {"id": "e2", "template": "EnemyGrunt", "name": "Enemy 2", "position": [-2, 0, 16]}]},
 {"name": "Ground", "position": [0, -0.05, 15], "scale": [4, 0.1, 4], "components": [
   {"type": "BoxCollider", "fields": {"size": [10, 1, 10], "center": [0, -0.5, 0]}}, {"type": "GX_Ground"}]}
]})");
}

// Returns a reference into the level passed in, so a change made through it alters that level.
// Component 1 is the GX_WaypointInfo, whose stage list decides at which stop an enemy registers.
Json& stages(Json& level) { return level["objects"][0]["components"][1]["fields"]["stages"]; }
Json& enemy(Json& level, int k) { return level["objects"][2]["children"][k]; }
Json& ground(Json& level) { return level["objects"][3]; }

// Runs the checker on level text held in memory. Each test takes a fresh sound level, breaks it
// through the JSON helpers and looks at the problems returned, so the breaks do not need level
// files of their own.
class LevelCheckerTest : public RuntimeFixture {
protected:
    std::vector<LevelProblem> check(const Json& level) { return LevelChecker::checkText(level.dump(), "broken.json"); }
};

TEST_F(LevelCheckerTest, ASoundLevelHasNoProblem) {
    const auto problems = check(soundLevel());
    // Reports each problem as its own failure, so the output says what is wrong and not merely
    // that the list was not empty.
    for (const auto& p : problems) ADD_FAILURE() << LevelChecker::describe(p);
}

// One way to break the sound level, with the object and the piece of message that must turn up
// together in a single problem.
struct BrokenCase {
    const char* kind;
    std::function<void(Json&)> breakIt;
    const char* object;  // the object the problem names
    const char* message; // a part of what it says
};

TEST_F(LevelCheckerTest, EachKindOfProblemIsFoundAndNamedByFileAndObject) {
    // Where numbers matter, they follow from the sound level. Moving enemy 2 to (2.3, 16.4) puts
    // it 0.3 and 0.4 from enemy 1 at (2, 16), which makes 0.50 m, and x = 40 lies beyond the
    // ground's edge at 20. With no ground there is no object to name, so that name is empty.
    const BrokenCase cases[] = {
        {"unknown component", [](Json& l) { ground(l)["components"].push_back({{"type", "Wobble"}}); }, "Ground",
         "unknown component type \"Wobble\""},
        {"unknown field",
         [](Json& l) { enemy(l, 0)["components"] = Json::parse(R"([{"type": "Enemy", "fields": {"hpp": 3}}])"); },
         "Enemies/Enemy 1", "Enemy has no field \"hpp\""},
        {"missing object", [](Json& l) { l["objects"][0]["components"][0]["fields"]["mainCamera"] = "#camera"; }, "Level",
         "no object with id \"camera\""},
        {"missing template", [](Json& l) { l["objects"].push_back({{"name", "Crate"}, {"template", "NoSuchCrate"}}); },
         "Crate", "no template named \"NoSuchCrate\""},
        {"missing asset",
         [](Json& l) {
             // "plane" is meant to be found, so that the material name is what the checker objects
             // to.
             ground(l)["components"].push_back(
                 Json::parse(R"({"type": "MeshRenderer", "fields": {"mesh": "plane", "materials": ["NoSuchPaint"]}})"));
         },
         "Ground", "no material named \"NoSuchPaint\""},
        {"chain too short",
         [](Json& l) {
             // Waypoints and stages are cut together. Left in place, the last two stages would
             // point at W2 and W3, which no longer exist, and that would be a different problem.
             auto& w = l["objects"][1]["children"];
             w.erase(w.begin() + 2, w.end());
             stages(l).erase(stages(l).begin() + 2, stages(l).end());
         },
         "Waypoints", "2 waypoints, too short"},
        {"stop with no enemies the rig waits at", [](Json& l) { stages(l)[1]["enemies"] = {"#e1"}; }, "Enemies/Enemy 2",
         "in no stage's enemy list: it registers at stop 0"},
        {"enemies at a stop never reached",
         [](Json& l) {
             // Enemy 2 is taken off stop 1 before it goes on stop 3, so it is listed only once.
             // The rig wins at stop 2 and therefore never comes to 3.
             stages(l)[1]["enemies"] = {"#e1"};
             stages(l)[3]["enemies"] = {"#e2"};
         },
         "Enemies/Enemy 2", "registered at stop 3, which the rig never reaches"},
        {"enemies where the rig wins", [](Json& l) {
             stages(l)[1]["enemies"] = {"#e1"};
             // Stop 2 is the second to last of four waypoints, so the level is won there before
             // its enemies could matter.
             stages(l)[2]["enemies"] = {"#e2"};
         },
         "Enemies/Enemy 2", "registered at stop 2, where the rig wins on arrival"},
        {"overlapping spawn points", [](Json& l) { enemy(l, 1)["position"] = {2.3, 0, 16.4}; }, "Enemies/Enemy 2",
         "spawns 0.50 m from \"Enemies/Enemy 1\""},
        {"outside the playable ground", [](Json& l) { enemy(l, 1)["position"] = {40, 0, 16}; }, "Enemies/Enemy 2",
         "outside the playable ground"},
        {"no ground at all", [](Json& l) { l["objects"].erase(3); }, "", "no playable ground"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Built anew for each case, so one break cannot carry over into the next.
        Json level = soundLevel();
        c.breakIt(level);
        const auto problems = check(level);
        // One matching problem is enough. A break may cause further problems, and these are not
        // counted against the case.
        bool found = false;
        for (const auto& p : problems)
            if (p.file == "broken.json" && p.object == c.object && p.message.find(c.message) != std::string::npos) found = true;
        std::string all;
        for (const auto& p : problems) all += LevelChecker::describe(p) + "\n";
        EXPECT_TRUE(found) << "wanted " << c.object << ": " << c.message << "\ngot:\n" << all;
    }
}

TEST_F(LevelCheckerTest, OneReadReportsEveryProblemNotOnlyTheFirst) {
    Json level = soundLevel();
    ground(level)["components"].push_back({{"type", "Wobble"}});
    enemy(level, 0)["components"] = Json::parse(R"([{"type": "Enemy", "fields": {"hpp": 3}}])");
    level["objects"][0]["components"][0]["fields"]["mainCamera"] = "#camera";
    enemy(level, 1)["position"] = {40, 0, 16};
    const auto problems = check(level);
    // Four breaks must give exactly four problems, so none may hide another or be reported twice.
    // The enemy's field comes first although the ground was broken before it here: the order does
    // not follow the order of the edits.
    ASSERT_EQ(problems.size(), 4u);
    // The loader's problems carry the JSON path after the object.
    EXPECT_EQ(LevelChecker::describe(problems[0]),
              "broken.json: Enemies/Enemy 1: /objects/2/children/0/components/0/fields/hpp: Enemy has no field \"hpp\" (line 1)");
}

TEST_F(LevelCheckerTest, AFileThatIsNotJsonNamesItsLine) {
    const auto problems = LevelChecker::checkText("{\"objects\": [\n  {\"name\": }\n]}", "broken.json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0].message, HasSubstr("line 2"));
}

TEST_F(LevelCheckerTest, ASceneThatIsNoLevelSaysSo) {
    // This is valid JSON without a level in it. Only the missing level info is reported, with no
    // further complaints about waypoints or ground.
    const auto problems = LevelChecker::checkText(R"({"objects": [{"name": "Lamp"}]})", "lamp.json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0].message, HasSubstr("no GX_LevelInfo"));
}

TEST_F(LevelCheckerTest, EveryShippedLevelPasses) {
    SceneManager::scanBuildList();
    // The build list is scanned first and must not be empty, since the loop below would pass
    // without checking anything.
    ASSERT_GT(SceneManager::sceneCountInBuildSettings(), 0);
    for (const BuildEntry& e : SceneManager::buildList())
        for (const auto& p : LevelChecker::checkFile(e.file)) ADD_FAILURE() << LevelChecker::describe(p);
}

TEST_F(LevelCheckerTest, ANormalLoadStillStopsAtTheFirstProblemAndBuildsNothing) {
    Json level = soundLevel();
    ground(level)["components"].push_back({{"type", "Wobble"}});
    // Unlike the checker, the loader gives up at the first problem. The objects ahead of the
    // broken ground are sound, yet none of them may be left in the scene.
    EXPECT_FALSE(SceneManager::loadFromString(level.dump(), "broken.json"));
    EXPECT_THAT(SceneManager::lastError(), HasSubstr("unknown component type \"Wobble\""));
    EXPECT_TRUE(SceneManager::activeScene().rootObjects().empty());
}

} // namespace
} // namespace rr::test
