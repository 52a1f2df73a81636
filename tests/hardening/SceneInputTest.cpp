// Hostile and broken scene, template and data files: each is refused with an error that names
// the file and what is wrong, and nothing of it is half-loaded.

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/SceneManager.h"
#include "support/RuntimeFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include <filesystem>
#include <fstream>

namespace rr {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class SceneInputTest : public test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Resources::clearCache();
    }
    void TearDown() override {
        Resources::clearCache();
        RuntimeFixture::TearDown();
    }
    // Loads `text` as "hostile.json" and returns the error (empty when it loaded).
    std::string refuse(const std::string& text) {
        runtime->resetActiveScene("before", -1);
        runtime->createObject("Keeper");
        LogCapture logs;
        if (SceneManager::loadFromString(text, "hostile.json")) return {};
        EXPECT_NE(runtime->find("Keeper"), nullptr) << "a refused file leaves the current scene in place";
        EXPECT_TRUE(logs.contains("hostile.json", LogLevel::Error));
        return SceneManager::lastError();
    }
};

std::string nestedChildren(int depth) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

TEST_F(SceneInputTest, DeeplyNestedChildrenAreRefusedInsteadOfOverflowingTheStack) {
    // About 9,000 levels (240 KB) overflowed the stack of the recursive builder.
    const std::string error = refuse(nestedChildren(9000));
    EXPECT_THAT(error, HasSubstr("hostile.json"));
    EXPECT_THAT(error, HasSubstr("nests deeper than"));
    // A nesting as deep as shipped files use still loads.
    EXPECT_EQ(refuse(nestedChildren(20)), "");
}

TEST_F(SceneInputTest, DeeplyNestedTemplatesAreRefusedBeforeTheirCopy) {
    // Expanding an instance copies the template's JSON, recursively: a template nesting 9,000
    // levels deep overflowed there.
    std::string deep = R"({"name": "Deep", "//": )";
    for (int i = 0; i < 9000; ++i) deep += "[";
    for (int i = 0; i < 9000; ++i) deep += "]";
    deep += "}";
    std::string error;
    EXPECT_EQ(Resources::templateFromString("Deep", deep, error), nullptr);
    EXPECT_THAT(error, HasSubstr("Deep: nests deeper than"));

    // The same through the template folder, as a mod would ship it.
    const fs::path dir = fs::temp_directory_path() / "rr-hardening-deep-template";
    fs::remove_all(dir);
    fs::create_directories(dir / "templates");
    fs::copy_file(Assets::root() / "project.json", dir / "project.json");
    std::ofstream(dir / "templates" / "Deep.json") << deep;
    const fs::path oldRoot = Assets::root();
    Assets::setRoot(dir);
    Resources::clearCache();
    const std::string sceneError = refuse(R"({"objects": [{"template": "Deep"}]})");
    Assets::setRoot(oldRoot);
    fs::remove_all(dir);
    EXPECT_THAT(sceneError, HasSubstr("template \"Deep\" could not be loaded"));
}

TEST_F(SceneInputTest, ObjectsNestedThroughTemplatesStopAtTheDepthLimit) {
    // Each template is shallow, but each holds the next: the build recursion runs through all.
    std::string error;
    for (int i = 0; i < 16; ++i) {
        std::string t = R"({"name": "L)" + std::to_string(i) + R"(", "children": [{"name": "a", "children": [{"name": "b", "children": [{"name": "c", "children": [{"name": "d")";
        if (i > 0) t += R"(, "children": [{"template": "L)" + std::to_string(i - 1) + R"("}])";
        t += "}]}]}]}]}";
        ASSERT_NE(Resources::templateFromString("L" + std::to_string(i), t, error), nullptr) << error;
    }
    EXPECT_THAT(refuse(R"({"objects": [{"template": "L15"}]})"), HasSubstr("objects nest more than 64 levels deep"));
    EXPECT_EQ(refuse(R"({"objects": [{"template": "L9"}]})"), "") << "50 levels through templates still load";
}

TEST_F(SceneInputTest, TemplatesThatFanOutStopAtTheObjectLimit) {
    // 7 templates of 8 children each: 262,144 objects and 37 s before any limit existed.
    std::string error;
    ASSERT_NE(Resources::templateFromString("F0", R"({"name": "Leaf"})", error), nullptr);
    for (int i = 1; i <= 7; ++i) {
        std::string t = R"({"name": "F)" + std::to_string(i) + R"(", "children": [)";
        for (int c = 0; c < 8; ++c) t += std::string(c ? "," : "") + R"({"template": "F)" + std::to_string(i - 1) + R"("})";
        t += "]}";
        ASSERT_NE(Resources::templateFromString("F" + std::to_string(i), t, error), nullptr) << error;
    }
    EXPECT_THAT(refuse(R"({"objects": [{"template": "F7"}]})"),
                HasSubstr("more than " + std::to_string(LoadContext::kMaxObjectsPerLoad) + " objects in one file"));
    EXPECT_EQ(refuse(R"({"objects": [{"template": "F3"}]})"), "") << "585 objects are fine";
}

TEST_F(SceneInputTest, APoolCannotAskForAllMemory) {
    const std::string error = refuse(R"({"objects": [{"name": "Pool", "components": [{"type": "GX_ObjectPooler",
        "fields": {"objects": [{"type": "Bullet_1", "amount": 2147483647}]}}]}]})");
    EXPECT_THAT(error, HasSubstr("/objects/0/components/0/fields/objects/0/amount: expected 0..1024"));
}

// Values a file may hold where the game wants something else: each is an error with the path of
// the value, never a quiet wrap-around, cast or NaN.
TEST_F(SceneInputTest, ValuesOutOfTheirTypeAreErrors) {
    struct Case {
        const char* object; // the object's JSON, inside {"objects": [...]}
        const char* expected;
    };
    const Case cases[] = {
        // whole numbers
        {R"({"name": "A", "layer": 4294967297})", "/objects/0/layer: a layer is 0..31"},
        {R"({"name": "A", "layer": 1e300})", "/objects/0/layer: a layer is 0..31"},
        {R"({"name": "A", "siblingIndex": 1e300})", "/objects/0/siblingIndex: number out of range"},
        {R"({"name": "A", "siblingIndex": 3e9})", "/objects/0/siblingIndex: number out of range"},
        {R"({"name": "A", "siblingIndex": true})", "/objects/0/siblingIndex: expected a whole number"},
        {R"({"name": "P", "components": [{"type": "GX_ObjectPooler", "fields": {"objects": [{"type": 3000000000}]}}]})",
         "fields/objects/0/type: expected an enum name or a whole number"},
        {R"({"name": "P", "components": [{"type": "GX_ObjectPooler", "fields": {"objects": [{"type": 1e300}]}}]})",
         "fields/objects/0/type: expected an enum name or a whole number"},
        // non-finite numbers and degenerate rotations
        {R"({"name": "A", "position": [0, 1e39, 0]})", "/objects/0/position: expected a 3-vector: entry 1 is not a finite number"},
        // Beyond a double: the parser's exception for it aborted the game.
        {R"({"name": "A", "position": [0, 1e999, 0]})", "not valid JSON ([json.exception.out_of_range.406] number overflow"},
        {R"({"name": "A", "scale": 1e39})", "/objects/0/scale: number out of range for a float"},
        {R"({"name": "A", "rotation": [1e39, 0, 0]})", "/objects/0/rotation: expected Euler angles"},
        {R"({"name": "A", "rotation": {"quat": [0, 0, 0, 0]}})", "/objects/0/rotation/quat: a rotation quaternion must not be zero"},
        {R"({"name": "A", "rotation": {"quat": [0, 0, 1e-30, 0]}})", "a rotation quaternion must not be zero"},
    };
    for (const Case& c : cases) {
        const std::string error = refuse(std::string(R"({"objects": [)") + c.object + "]}");
        EXPECT_THAT(error, HasSubstr("hostile.json: ")) << c.object;
        EXPECT_THAT(error, HasSubstr(c.expected)) << c.object;
        EXPECT_EQ(runtime->find("A"), nullptr) << c.object;
    }
    // Good values of the same fields load, "inf" included (written on purpose for no limit).
    EXPECT_EQ(refuse(R"({"objects": [{"name": "A", "layer": 3, "siblingIndex": 0, "scale": 2,
                         "rotation": {"quat": [0, 0, 0, 2]}, "position": [1, 2, 3]}]})"), "");
    ASSERT_NE(runtime->find("A"), nullptr);
    EXPECT_EQ(runtime->find("A")->layer, 3);
    EXPECT_FLOAT_EQ(runtime->find("A")->transform()->localRotation().w, 1.0f) << "a quaternion is normalised";
}

TEST_F(SceneInputTest, AnErrorNamesTheFileTheLineAndTheObject) {
    std::string error;
    ASSERT_NE(Resources::templateFromString("Crate", R"({"name": "Crate", "children": [{"name": "Lid", "layer": 99}]})", error),
              nullptr);
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"Rail\"},\n  {\"name\": \"Enemy\", \"children\": [\n    {\"name\": \"Head\",\n     \"position\": [0, 1e39, 0]}]}\n]}",
         "hostile.json: /objects/1/children/0/position: expected a 3-vector: entry 1 is not a finite number (object \"Head\") (line 5)"},
        // Inside a template instance: the object of the template, the line of the instance.
        {"{\"objects\": [\n\n  {\"template\": \"Crate\", \"name\": \"Box\"}\n]}",
         "hostile.json: /objects/0/children/0/layer: a layer is 0..31 (object \"Lid\") (line 3)"},
        // A reference found missing once everything is built.
        {"{\"objects\": [\n  {\"name\": \"Info\", \"components\": [{\"type\": \"GX_LevelInfo\", \"fields\":\n    {\"_enemyParent\": \"#nowhere\"}}]}]}",
         "hostile.json: /objects/0/components/0/fields/_enemyParent: no object with id \"nowhere\" (line 3)"},
    };
    for (const Case& c : cases) EXPECT_EQ(refuse(c.text), c.expected) << c.text;
}

TEST_F(SceneInputTest, ALevelNumberBeyondAnIntIsLeftOutOfTheBuildList) {
    const fs::path dir = fs::temp_directory_path() / "rr-hardening-build-list";
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    for (const char* name : {"Level 1.json", "Level 99999999999.json", "Level 2147483648.json", "Level 0.json"})
        std::ofstream(dir / "levels" / name) << R"({"objects": []})";
    const fs::path oldRoot = Assets::root();
    Assets::setRoot(dir);
    LogCapture logs;
    // Start-up aborted here through an uncaught std::stoi exception.
    SceneManager::scanBuildList();
    const int count = SceneManager::sceneCountInBuildSettings();
    Assets::setRoot(oldRoot);
    SceneManager::scanBuildList();
    fs::remove_all(dir);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(logs.contains("Level 99999999999.json: not a level number", LogLevel::Warning));
    EXPECT_TRUE(logs.contains("Level 2147483648.json: not a level number", LogLevel::Warning));
}

TEST_F(SceneInputTest, AFileThatIsNotARegularFileIsNotRead) {
    const fs::path dir = fs::temp_directory_path() / "rr-hardening-special-files";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_symlink("/dev/zero", dir / "zero.json");
    Json doc;
    std::string error;
    EXPECT_FALSE(Assets::readJson(dir / "zero.json", doc, error));
    EXPECT_THAT(error, HasSubstr("zero.json: cannot be read (not a regular file)"));
    fs::remove_all(dir);
}

TEST_F(SceneInputTest, TheAssetSearchStopsAtTheRepositoryOrTheInstallPrefix) {
    const fs::path top = fs::temp_directory_path() / "rr-hardening-search";
    fs::remove_all(top);
    fs::create_directories(top / "shared" / "build" / "dev");
    const auto contains = [](const std::vector<fs::path>& v, const fs::path& p) {
        return std::find(v.begin(), v.end(), p) != v.end();
    };
    // A build in a shared temporary folder, outside any repository: nothing above it counts.
    auto folders = Assets::searchFolders(top / "shared" / "build" / "dev");
    EXPECT_TRUE(contains(folders, top / "shared" / "build" / "dev"));
    EXPECT_FALSE(contains(folders, top / "shared")) << "an \"assets\" folder someone made above is not ours";
    EXPECT_FALSE(contains(folders, fs::path("/")));
    // Inside a repository the walk reaches its root and stops there.
    fs::create_directories(top / "shared" / ".git");
    folders = Assets::searchFolders(top / "shared" / "build" / "dev");
    EXPECT_TRUE(contains(folders, top / "shared"));
    EXPECT_FALSE(contains(folders, top));
    // An installed game: bin/ next to share/ragdoll-rails.
    fs::create_directories(top / "usr" / "bin");
    folders = Assets::searchFolders(top / "usr" / "bin");
    EXPECT_TRUE(contains(folders, top / "usr" / "share" / "ragdoll-rails"));
    EXPECT_FALSE(contains(folders, top));
    fs::remove_all(top);
}

} // namespace
} // namespace rr
