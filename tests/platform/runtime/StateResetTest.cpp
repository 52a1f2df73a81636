// What a run leaves outside its objects (a load error, a chosen assets folder, cached assets and
// templates, the save store, a changed collision matrix, a window's size and focus, vibrations
// still due) does not reach the next runtime, and
// scene-load state starts again with each scene.

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateReset.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Physics.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/DataAsset.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/window/Screen.h"
#include "support/RuntimeFixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace rr {
namespace {

namespace fs = std::filesystem;

// Smallest possible data asset: one number, so a test can tell from it alone which version of the
// file was read.
struct Tally {
    int Point = 0;
};
// Ties the JSON key "Point" to the member. DataAssets::load is later given typeid(Tally), so the
// type has to be registered for the read to fill it.
RR_REGISTER_RECORD(Tally, t) { t.field("Point", &Tally::Point); }

// Counts the scene-load resets, as a module with per-scene state would put it back.
int g_sceneResets = 0;
// The counter lives as long as the process and is not zeroed between tests, so a test compares it
// with a value taken at its own start.
RR_RESET_ON_SCENE_LOAD { ++g_sceneResets; }

// Gives each test its own scratch assets folder holding one Tally asset, and a way to swap the
// runtime in the middle of a test.
class StateResetTest : public test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        dir = fs::temp_directory_path() /
              ("rr-state-reset-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before its TearDown may have left behind under the same
        // name.
        fs::remove_all(dir);
        fs::create_directories(dir / "data" / "Tally");
        writeTally(5);
    }
    void TearDown() override {
        // The runtime goes first, so it is already gone when its folder is deleted.
        RuntimeFixture::TearDown();
        fs::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed before this returns and the
    // next read sees it whole. Opening it truncates, so a second call replaces the number.
    void writeTally(int point) { std::ofstream(dir / "data" / "Tally" / "Few.json") << R"({"Point": )" << point << "}"; }
    // Returns -1 when the load fails. The check is an EXPECT because gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    int tally() {
        std::string error;
        auto p = DataAssets::load(typeid(Tally), "Few", error);
        EXPECT_TRUE(p) << error;
        return p ? static_cast<Tally*>(p.get())->Point : -1;
    }
    void newRuntime() {
        // Destroys the old runtime before building the next. Assigning make_unique directly would
        // construct the new one while the old was still alive.
        runtime.reset();
        runtime = std::make_unique<Runtime>();
    }
    fs::path dir;
};

TEST_F(StateResetTest, ANewRuntimeKeepsNothingTheLastOneLoadedOrChanged) {
    const fs::path defaultRoot = Assets::root();
    const int a = 12, b = 13;
    // The pair has to collide at the start, or the same check after the restart would prove
    // nothing.
    ASSERT_TRUE(Layers::collides(a, b));
    {
        LogCapture quiet;
        // An unclosed brace is not valid JSON, so the load fails and leaves its message in
        // lastError.
        EXPECT_FALSE(SceneManager::loadFromString("{", "broken.json"));
    }
    EXPECT_FALSE(SceneManager::lastError().empty());
    std::string error;
    ASSERT_TRUE(Resources::templateFromString("Scratch", R"({"name": "Scratch"})", error)) << error;
    Assets::setRoot(dir);
    EXPECT_EQ(tally(), 5);
    // The file now says 9 while the cached asset still says 5. That gap lets the last check tell a
    // fresh read from a kept one.
    writeTally(9);
    EXPECT_EQ(tally(), 5) << "one run shares the asset it read";
    SaveStore::configure(dir / "saves");
    Physics::ignoreLayerCollision(a, b);

    newRuntime();
    EXPECT_EQ(SceneManager::lastError(), "");
    EXPECT_FALSE(Resources::templateExists("Scratch"));
    EXPECT_EQ(Assets::root(), defaultRoot) << "a root set in the last run is forgotten";
    EXPECT_EQ(SaveStore::instance().directory(), SaveStore::defaultDirectory());
    EXPECT_TRUE(Layers::collides(a, b)) << "the collision matrix is the project's again";
    const int projectile = Layers::nameToLayer("Projectile");
    // A negative index would mean the name is unknown, and it must not reach collides.
    ASSERT_GE(projectile, 0);
    EXPECT_FALSE(Layers::collides(projectile, projectile)) << "as loaded from the project file, not the defaults";
    // The restart dropped the root, so it has to point at the scratch folder again before the
    // asset can be found.
    Assets::setRoot(dir);
    EXPECT_EQ(tally(), 9) << "the next run reads the file again";
}

TEST_F(StateResetTest, ANewRuntimeStartsAtTheDefaultScreenWithNoVibrationDue) {
    Screen::setSize(1920, 1080);
    Screen::setFocus(false);
    int rumbles = 0;
    Haptics::setRumble([&rumbles](float low, float, std::uint32_t) {
        // Counts only calls that turn the low motor on, so a call that silences it is not taken
        // for a pulse.
        if (low > 0) ++rumbles;
        return true;
    });
    Haptics::vibrate({0, 50, 50}, 0); // loops until cancelled
    Haptics::play(HapticType::Success); // several pulses, the later ones still queued
    ASSERT_TRUE(Haptics::patternPlaying());
    // Taken after both requests, so pulses that began at once are already counted and any later
    // rise comes from something left queued.
    const int startedHere = rumbles;

    newRuntime();
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
    EXPECT_TRUE(Screen::hasFocus());
    EXPECT_FALSE(Haptics::patternPlaying());
    // Moves haptics a full step onward by hand, which gives a surviving loop or queued pulse its
    // chance to fire.
    Haptics::update(1.0f);
    EXPECT_EQ(rumbles, startedHere) << "nothing the last run asked for buzzes in this one";
    Haptics::vibrate(30);
    EXPECT_EQ(rumbles, startedHere + 1) << "the controller itself stays connected";
    // The callback holds a reference to the local counter and outlives a runtime, so it must be
    // removed before this function returns.
    Haptics::setRumble(nullptr);
}

TEST_F(StateResetTest, SceneLoadHooksRunWhenTheActiveSceneIsReplaced) {
    // SetUp has already made a runtime, which counts as a scene start, so the baseline is not
    // zero.
    const int atStart = g_sceneResets;
    frames(3);
    EXPECT_EQ(g_sceneResets, atStart) << "frames leave it alone";
    ASSERT_TRUE(SceneManager::loadFromString(R"({"objects": [{"name": "A"}]})", "a.json"));
    EXPECT_EQ(g_sceneResets, atStart + 1);
    {
        LogCapture quiet;
        // Well-formed JSON, but "objects" is a number where a list belongs, so the load is
        // refused.
        EXPECT_FALSE(SceneManager::loadFromString(R"({"objects": 3})", "broken.json"));
    }
    EXPECT_EQ(g_sceneResets, atStart + 1) << "a broken file replaces nothing, so nothing starts again";
    // Replacing the scene directly, with no file involved, runs the hooks too: one for a.json,
    // none for the broken file, one here.
    runtime->resetActiveScene("Empty", -1);
    EXPECT_EQ(g_sceneResets, atStart + 2);
    newRuntime();
    EXPECT_EQ(g_sceneResets, atStart + 3) << "a new runtime starts a new scene too";
}

} // namespace
} // namespace rr
