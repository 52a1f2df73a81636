// Fades and level loading: the reveal, the resume at the saved level, the wrap after the last
// level, a saved level that is not in the build.

#include "MetaFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace rr::test {
namespace {

class FadeTest : public MetaFixture {
protected:
    float fadeAlpha() const { return FadeManager::instance->FadeUI->color.a; }
};

TEST_F(FadeTest, ALevelStartsCoveredAndIsRevealedHalfASecondLater) {
    store().save("qzTarnwickLastLevel", 3);
    loadLevel(3); // a level without a cut scene: its reveal is the fade manager's own
    EXPECT_GT(fadeAlpha(), 0.99f);
    seconds(0.4f); // with the three frames of the load: just short of 0.5 s
    EXPECT_GT(fadeAlpha(), 0.99f);
    seconds(0.15f + FadeManager::instance->fadeDuration);
    EXPECT_LT(fadeAlpha(), 0.01f);
}

TEST_F(FadeTest, TheSavedLevelIsResumedAtStart) {
    store().save("qzTarnwickLastLevel", 3);
    loadLevel(1);
    frames(2);
    EXPECT_EQ(levelShown(), 3);
    EXPECT_EQ(sceneName(), "Level 3");
}

TEST_F(FadeTest, ASavedLevelOutsideTheBuildPlaysTheSceneThatWasLoaded) {
    for (int saved : {99, 0, -4}) {
        SCOPED_TRACE(saved);
        store().save("qzTarnwickLastLevel", saved);
        LogCapture logs;
        loadLevel(2);
        frames(2);
        EXPECT_EQ(levelShown(), 2);
        EXPECT_TRUE(logs.contains("saved level " + std::to_string(saved) + " is not a level of this build", LogLevel::Warning));
        EXPECT_FALSE(logs.contains("", LogLevel::Error));
        // The level plays on: the menu is set up and the screen is revealed.
        EXPECT_TRUE(menu()->InitComplete);
        seconds(1.4f);
        EXPECT_LT(fadeAlpha(), 0.01f);
    }
}

TEST_F(FadeTest, TheLastLevelWrapsToTheFirst) {
    const int last = SceneManager::sceneCountInBuildSettings();
    ASSERT_GE(last, 3);
    loadLevel(last);
    FadeManager::instance->Fade(FadeManager::kCover, true);
    EXPECT_EQ(savedInt("qzTarnwickLastLevel"), 1);
    ASSERT_TRUE(runUntil([&] { return levelShown() == 1; }, 2.0f));
    // With a longer build the same rule holds at its end, and levels inside it go on by one.
    auto list = SceneManager::buildList();
    std::vector<BuildEntry> thirty;
    for (int i = 1; i <= 30; ++i) thirty.push_back({"Level " + std::to_string(i), list[0].file});
    SceneManager::setBuildList(thirty);
    EXPECT_EQ(FadeManager::NextLevel(30, 30), 1);
    EXPECT_EQ(FadeManager::NextLevel(7, 30), 8);
    SceneManager::setBuildList(list);
}

TEST_F(FadeTest, ARetryReloadsTheLevelWithoutTouchingTheSavedLevel) {
    loadLevel(2);
    store().save("qzTarnwickLastLevel", 2);
    pressPlay();
    gm()->LoseGame();
    const UiManager* before = menu();
    menu()->OnRestartBtnClick();
    ASSERT_TRUE(runUntil([&] { return menu() && menu() != before; }, 2.0f));
    EXPECT_EQ(levelShown(), 2);
    EXPECT_EQ(savedInt("qzTarnwickLastLevel"), 2);
}

} // namespace
} // namespace rr::test
