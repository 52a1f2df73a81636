// Hot reload: the running level and its templates read again from disk; a broken file leaves
// the running level as it was and says what is wrong, naming the file.

#include "support/RuntimeFixture.h"

#include "app/LevelReloader.h"
#include "platform/core/GameObject.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneManager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace rr::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Gives each test a small project of its own on disk, with one level that uses one template, so
// files can be rewritten while that level runs.
class HotReloadTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The test's name keeps tests apart, and the seed helps separate runs. Anything left under
        // the same name by an earlier run is removed before the directories are made.
        dir = fs::temp_directory_path() / ("rr-hot-reload-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
        fs::create_directories(dir / "templates");
        // This copy has to come before setRoot, because it reads project.json from the root that
        // is still in force.
        fs::copy_file(Assets::root() / "project.json", dir / "project.json");
        Assets::setRoot(dir);
        write("templates/Bulb.json", R"({"name": "Bulb", "children": [{"name": "Glass"}]})");
        write("levels/Level 1.json", R"({"objects": [{"name": "Lamp", "template": "Bulb"}]})");
        // The build list is scanned only once the level file exists, so that index 0 is Level 1.
        SceneManager::scanBuildList();
        ASSERT_TRUE(SceneManager::loadSceneNow(0));
    }
    // The base fixture is torn down while the files are still there; the directory goes last.
    void TearDown() override {
        RuntimeFixture::TearDown();
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // reload reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Asks for the reload, runs the frame it happens in, and says how it went.
    LevelReloader::Result reload() {
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. The
        // request only asks; the outcome is collected after one frame.
        EXPECT_TRUE(reloader.request()) << reloader.error();
        frames(1);
        return reloader.afterFrame();
    }

    fs::path dir;
    LevelReloader reloader;
};

// Both files change, so Table proves the level was read again and Filament that the template was.
// Glass must be gone, which rules out a cached template.
TEST_F(HotReloadTest, EditsToTheLevelAndItsTemplatesShowAfterAReload) {
    ASSERT_TRUE(findObject("Glass"));
    write("levels/Level 1.json", R"({"objects": [{"name": "Lamp", "template": "Bulb"}, {"name": "Table"}]})");
    write("templates/Bulb.json", R"({"name": "Bulb", "children": [{"name": "Filament"}]})");
    EXPECT_EQ(reload(), LevelReloader::Result::Reloaded);
    EXPECT_TRUE(findObject("Table"));
    EXPECT_TRUE(findObject("Filament"));
    EXPECT_FALSE(findObject("Glass"));
    EXPECT_EQ(SceneManager::activeScene().name(), "Level 1");
    EXPECT_EQ(reloader.afterFrame(), LevelReloader::Result::None); // one outcome per request
}

TEST_F(HotReloadTest, ABrokenFileKeepsTheRunningLevelAndNamesFileAndPlace) {
    // The address is kept so that the loop can tell the same scene object from an equal one loaded
    // anew.
    const Scene* running = &SceneManager::activeScene();
    // One case is malformed JSON, with the fault on the second line of its text; the others parse
    // but name an unknown component type or tag, the last in the template instead of the level.
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    } cases[] = {
        {"levels/Level 1.json", "{\"objects\": [\n  {\"name\": }\n]}", "line 2"},
        {"levels/Level 1.json", R"({"objects": [{"name": "Lamp", "components": [{"type": "Wobble"}]}]})",
         "Level 1.json: /objects/0/components/0/type: unknown component type \"Wobble\""},
        {"templates/Bulb.json", R"({"name": "Bulb", "tag": "NoSuchTag"})", "unknown tag \"NoSuchTag\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both files are made good before one is broken, or the bad level from the second case
        // would still fail in the third and hide the template's error.
        write("levels/Level 1.json", R"({"objects": [{"name": "Lamp", "template": "Bulb"}]})");
        write("templates/Bulb.json", R"({"name": "Bulb", "children": [{"name": "Glass"}]})");
        write(c.file, c.text);
        EXPECT_EQ(reload(), LevelReloader::Result::Failed);
        EXPECT_THAT(reloader.error(), HasSubstr(c.error));
        EXPECT_EQ(&SceneManager::activeScene(), running);
        EXPECT_TRUE(findObject("Glass")); // the running level is untouched
    }
    // Mended, the next reload works.
    write("templates/Bulb.json", R"({"name": "Bulb", "children": [{"name": "Glass"}]})");
    write("levels/Level 1.json", R"({"objects": [{"name": "Lamp", "template": "Bulb"}]})");
    EXPECT_EQ(reload(), LevelReloader::Result::Reloaded);
    // A success also clears the message left by the failures before it.
    EXPECT_TRUE(reloader.error().empty());
}

// The refusal comes from request itself, so no frame has to run before the error can be read.
TEST_F(HotReloadTest, ASceneBuiltFromTextHasNoFileToReload) {
    ASSERT_TRUE(SceneManager::loadFromString(R"({"objects": [{"name": "Loose"}]})", "inline"));
    EXPECT_FALSE(reloader.request());
    EXPECT_THAT(reloader.error(), HasSubstr("was not loaded from a file"));
}

} // namespace
} // namespace rr::test
