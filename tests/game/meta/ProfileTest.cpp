// The saved profile through the real levels and their menus: the save keys on a fresh install
// and after a win, a loss, two losses, a retry and a quit.

#include "MetaFixture.h"

#include "platform/core/Log.h"
#include "level/SaveOrLoadManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Graphic.h"
#include "services/VibrationManager.h"

namespace rr::test {
namespace {

class ProfileTest : public MetaFixture {};

TEST_F(ProfileTest, AFreshInstallStartsWithFiftyCoinsAndTheDefaultLoadout) {
    ASSERT_FALSE(store().fileExists());
    loadLevel(1);
    EXPECT_EQ(savedInt("qzTarnwickCoins"), 50);
    EXPECT_EQ(menu()->coin, 50);
    EXPECT_EQ(menu()->CoinUITxt->text, "50");
    EXPECT_FALSE(store().keyExists("qzTarnwickSound"));
    EXPECT_FALSE(store().keyExists("qzTarnwickDoubleLose"));
    EXPECT_FLOAT_EQ(loadout()->GunPower, 5);
    EXPECT_FLOAT_EQ(loadout()->GunFireDelay, 0.2f);
    EXPECT_EQ(loadout()->PlayerLevel, 1);
    EXPECT_EQ(loadout()->ProjectileId, 0);
    EXPECT_TRUE(loadout()->PlayerProjectiles.at(0));
    EXPECT_TRUE(loadout()->PlayerGuns.at(0));
    EXPECT_TRUE(panelShown(UiManager::kStartPanel));
    EXPECT_FALSE(panelShown(UiManager::kGameplayPanel));
    EXPECT_TRUE(menu()->InitComplete);
}

TEST_F(ProfileTest, AWinSavesTheNextLevelTheBarAndClearsTheStreak) {
    loadLevel(1);
    pressPlay();
    winNow();
    EXPECT_TRUE(panelShown(UiManager::kWinPanel));
    menu()->OnNormalCoinClick();
    ASSERT_TRUE(runUntil([&] { return levelShown() == 2; }, 8.0f));
    EXPECT_EQ(savedInt("qzTarnwickCoins"), 75);
    EXPECT_EQ(savedInt("qzTarnwickLastLevel"), 2);
    EXPECT_EQ(savedInt("qzTarnwickDoubleLose"), 0);
    EXPECT_EQ(savedInt("qzTarnwickRndItem"), 1);
    EXPECT_TRUE(store().keyExists("qzTarnwickPowerLeft"));
}

TEST_F(ProfileTest, LossesCountOnlyOnceTheStreakExistsAndTwoShowTheUpgradeHint) {
    loadLevel(1);
    pressPlay();
    gm()->LoseGame();
    EXPECT_TRUE(panelShown(UiManager::kLosePanel));
    EXPECT_FALSE(store().keyExists("qzTarnwickDoubleLose")) << "a loss before the streak key exists is not counted";
    // A retry reloads the level and leaves the saved level alone (its menu comes up when the
    // level's opening cut scene has played again).
    store().save("qzTarnwickLastLevel", 1);
    menu()->OnRestartBtnClick();
    ASSERT_TRUE(runUntil([&] { return menu() && !menu()->FinishGame && menu()->InitComplete; }, 15.0f));
    EXPECT_EQ(savedInt("qzTarnwickLastLevel"), 1);
    store().save("qzTarnwickDoubleLose", 0);
    for (int loss = 1; loss <= 2; ++loss) {
        pressPlay();
        gm()->LoseGame();
        EXPECT_EQ(savedInt("qzTarnwickDoubleLose"), loss);
        menu()->OnRestartBtnClick();
        ASSERT_TRUE(runUntil([&] { return menu() && !menu()->FinishGame && menu()->InitComplete; }, 15.0f));
    }
    // The start screen after the second loss shows the pulsing hint and clears the streak.
    EXPECT_TRUE(menu()->UpgradeHint->activeSelf());
    EXPECT_EQ(savedInt("qzTarnwickDoubleLose"), 0);
}

TEST_F(ProfileTest, QuittingSavesTheLevelBeingPlayedAndClearsTheStreak) {
    loadLevel(2);
    store().save("qzTarnwickDoubleLose", 1);
    runtime->quit();
    EXPECT_EQ(savedInt("qzTarnwickLastLevel"), 2);
    EXPECT_EQ(savedInt("qzTarnwickDoubleLose"), 0);
}

TEST_F(ProfileTest, SettingsSwitchesStickAcrossARestart) {
    loadLevel(1);
    menu()->OnSoundClick();
    EXPECT_EQ(AudioListener::volume(), 0);
    menu()->OnVibrateClick();
    EXPECT_FALSE(VibrationManager::instance->VibrateEnable);
    EXPECT_EQ(savedInt("qzTarnwickSound"), 1);
    EXPECT_EQ(savedInt("qzTarnwickVibrate"), 1);
    // A new start of the game: a fresh runtime and store on the same directory.
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    SaveStore::configure(saveDir);
    loadLevel(1);
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_FALSE(VibrationManager::instance->VibrateEnable);
    EXPECT_EQ(menu()->soundUI->sprite, menu()->soundOff);
    EXPECT_EQ(menu()->vibrateUI->sprite, menu()->vibrateOff);
    // Vibration switched back on gives one medium buzz as feedback.
    int played = 0;
    const auto token = Haptics::played().subscribe([&](HapticType t) { played += t == HapticType::MediumImpact; });
    menu()->OnVibrateClick();
    Haptics::played().unsubscribe(token);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(savedInt("qzTarnwickVibrate"), 0);
}

TEST_F(ProfileTest, TheTagStoreKeepsItsValuesUnderItsPrefix) {
    loadLevel(1);
    SaveOrLoadManager* tags = SaveOrLoadManager::instance.get();
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->TutorialIndex(), -1);
    EXPECT_EQ(tags->Coins(), -1);
    tags->setTutorialIndex(0);
    EXPECT_EQ(savedInt("profile.txt?tag=TUTORIAL_INDEX_TAG"), 0);
    store().save("profile.txt?tag=COINS_TAG", std::string("lots"));
    EXPECT_EQ(tags->Coins(), -1) << "a value of another type reads as the default";
    EXPECT_FALSE(tags->getString("missing").has_value());
    EXPECT_FALSE(tags->getBool("missing"));
    // The next level keeps the one instance; its own copy removes itself.
    SceneManager::loadScene("Level 2");
    frames(3);
    EXPECT_EQ(SaveOrLoadManager::instance.get(), tags);
    EXPECT_EQ(findObjectsOfType<SaveOrLoadManager>().size(), 1u);
}

} // namespace
} // namespace rr::test
