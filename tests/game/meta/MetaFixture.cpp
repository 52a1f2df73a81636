/*
 * Gives each test an empty save directory and a scanned scene list, then drives levels through
 * their menus. SetUp must run before loadLevel, which looks the scene up in that list and leaves
 * the menu ready for pressPlay. winNow then reports the win and stops play. panelShown reads the
 * menu's current state and answers false while there is no menu.
 */
#include "MetaFixture.h"

#include "level/FirstCutSceneManager.h"
#include "level/SecondSceneManager.h"

#include "platform/scenefile/Assets.h"

#include <filesystem>

namespace rr::test {

void MetaFixture::SetUp() {
    RuntimeFixture::SetUp();
    saveDir = (std::filesystem::temp_directory_path() /
               ("rr-meta-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                  .string();
    std::filesystem::remove_all(saveDir);
    SaveStore::configure(saveDir);
    SceneManager::scanBuildList();
}

void MetaFixture::TearDown() {
    // The runtime goes first, so that nothing it writes while shutting down is left behind in the
    // directory.
    RuntimeFixture::TearDown();
    std::filesystem::remove_all(saveDir);
}

void MetaFixture::loadLevel(int n) {
    const int index = SceneManager::buildIndexOf("Level " + std::to_string(n));
    ASSERT_GE(index, 0) << "no Level " << n;
    ASSERT_TRUE(SceneManager::loadSceneNow(index)) << SceneManager::lastError();
    frames(3);
    if (FirstCutSceneManager::Instance() || SecondSceneManager::Instance()) {
        ASSERT_TRUE(runUntil([&] { return menu() && menu()->InitComplete; }, 20.0f)) << "the cut scene never ended";
    }
}

bool MetaFixture::panelShown(int index) const {
    const UiManager* m = menu();
    if (!m || index >= static_cast<int>(m->UiPanel.size()) || !m->UiPanel[static_cast<std::size_t>(index)]) return false;
    return m->UiPanel[static_cast<std::size_t>(index)]->gameObject()->activeSelf();
}

void MetaFixture::pressPlay() {
    menu()->OnPlayBtn();
    ASSERT_TRUE(runUntil([&] { return panelShown(UiManager::kGameplayPanel); }, 1.0f));
}

void MetaFixture::winNow() {
    menu()->LevelFinish(UiManager::kWon);
    gm()->startGame = false;
}

} // namespace rr::test
