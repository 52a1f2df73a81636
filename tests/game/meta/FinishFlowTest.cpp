// The finish of a level: coin rewards and their flight, the new-gun offer, a finished level
// staying finished, overlapping count-ups.

#include "MetaFixture.h"

#include "platform/render/Camera.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "weapon/TakeNewGun.h"

namespace rr::test {
namespace {

class FinishFlowTest : public MetaFixture {
protected:
    // The first boss level, and the level after it: the next one, or level 1 when the boss level
    // is the last of the build.
    static constexpr int kBossLevel = 5;
    static int afterBossLevel() { return kBossLevel % SceneManager::sceneCountInBuildSettings() + 1; }
    // Coin images shown and grown past half size.
    int coinsFlying() const {
        int n = 0;
        for (const auto& c : menu()->coins)
            if (c && c->gameObject()->activeSelf() && c->localScale().x > 0.5f) ++n;
        return n;
    }
    int maxFlying(float seconds) {
        int most = 0;
        for (float t = 0; t < seconds; t += kFrame) {
            most = std::max(most, coinsFlying());
            frames(1);
        }
        return most;
    }
};

TEST_F(FinishFlowTest, ClaimsPayTheirCoinsWithTheirShareOfCoinImages) {
    struct Case {
        const char* name;
        void (UiManager::*claim)();
        int coins;
        int images;
    };
    for (const Case& c : {Case{"normal", &UiManager::OnNormalCoinClick, 25, 5}, Case{"five-fold", &UiManager::OnExtraCoinClick, 125, 10}}) {
        SCOPED_TRACE(c.name);
        store().save("qzTarnwickCoins", 50);
        store().deleteKey("qzTarnwickLastLevel"); // no resume: play the level loaded
        loadLevel(1);
        ASSERT_EQ(levelShown(), 1);
        ASSERT_EQ(menu()->coinLen, 10);
        pressPlay();
        winNow();
        (menu()->*c.claim)();
        EXPECT_TRUE(menu()->BlockPanelStatus());
        EXPECT_EQ(maxFlying(1.2f), c.images);
        // A second tap while the coins fly pays nothing more.
        (menu()->*c.claim)();
        EXPECT_EQ(savedInt("qzTarnwickCoins"), 50) << "the balance is saved when the count-up ends";
        ASSERT_TRUE(runUntil([&] { return levelShown() == 2; }, 6.0f));
        EXPECT_EQ(savedInt("qzTarnwickCoins"), 50 + c.coins);
        // Level 2 sets its menu up when its opening cut scene ends.
        ASSERT_TRUE(runUntil([&] { return menu() && menu()->InitComplete; }, 15.0f));
        EXPECT_EQ(menu()->coin, 50 + c.coins) << "the next level's menu reads the new balance";
    }
}

TEST_F(FinishFlowTest, OverlappingRewardsAllArriveAndTheSumIsSaved) {
    loadLevel(1);
    pressPlay();
    menu()->GiftCoinBoxExplode();            // 20 coins from a gift box during play
    seconds(1.0f);
    menu()->GiftCoinBalloonExplode();        // 1 more while the first still counts up
    seconds(0.5f);
    winNow();
    menu()->OnNormalCoinClick();             // and the level's 25 on top
    ASSERT_TRUE(runUntil([&] { return levelShown() == 2; }, 8.0f));
    EXPECT_EQ(savedInt("qzTarnwickCoins"), 50 + 20 + 1 + 25);
}

TEST_F(FinishFlowTest, ALossAfterTheWinChangesNothing) {
    loadLevel(1);
    store().save("qzTarnwickDoubleLose", 0);
    pressPlay();
    winNow();
    // An enemy of the last stop reaches the rig during the finish.
    gm()->LoseGame();
    EXPECT_FALSE(gm()->loseGame);
    EXPECT_EQ(menu()->finishCode, UiManager::kWon);
    EXPECT_TRUE(panelShown(UiManager::kWinPanel));
    EXPECT_FALSE(panelShown(UiManager::kLosePanel));
    EXPECT_EQ(savedInt("qzTarnwickDoubleLose"), 0);
    // And a second finish report of either kind is ignored too.
    menu()->LevelFinish(UiManager::kLost);
    EXPECT_FALSE(panelShown(UiManager::kLosePanel));
    EXPECT_EQ(savedInt("qzTarnwickDoubleLose"), 0);
}

TEST_F(FinishFlowTest, TheBossLevelOffersItsGunAndClaimingItMakesItOwned) {
    loadLevel(kBossLevel);
    ASSERT_TRUE(TakeNewGun::Instance);
    const int offered = TakeNewGun::Instance->GunID;
    pressPlay();
    winNow();
    ASSERT_TRUE(runUntil([&] { return menu()->NewGunUiPanel->activeSelf(); }, 2.0f)) << "the win fades down into the offer";
    Button* skip = menu()->_takeNewGunBtns[UiManager::kSkipGunButton].get();
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(menu()->_canvas->renderMode, RenderMode::ScreenSpaceCamera);
    seconds(3.5f);
    EXPECT_FALSE(skip->gameObject()->activeSelf()) << "no skip in the first 4 s";
    seconds(0.8f);
    EXPECT_TRUE(skip->gameObject()->activeSelf());
    menu()->_takeNewGunBtns[UiManager::kClaimGunButton]->press();
    const int next = afterBossLevel();
    ASSERT_TRUE(runUntil([&] { return levelShown() == next; }, 4.0f)) << "the boss level goes on to the next";
    EXPECT_TRUE(store().loadIntBoolMap("qzTarnwickPlayerGuns").value.at(offered));
    EXPECT_EQ(savedInt("qzTarnwickPlayerID"), offered);
    EXPECT_EQ(savedInt("qzTarnwickLastLevel"), next);
}

TEST_F(FinishFlowTest, SkippingTheOfferGoesOnWithoutTheGun) {
    loadLevel(kBossLevel);
    pressPlay();
    winNow();
    ASSERT_TRUE(runUntil([&] { return menu()->NewGunUiPanel->activeSelf(); }, 2.0f));
    menu()->OnSkipGunClick();
    EXPECT_EQ(menu()->_canvas->renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_FALSE(menu()->NewGunUiPanel->activeSelf());
    const int next = afterBossLevel();
    ASSERT_TRUE(runUntil([&] { return levelShown() == next; }, 4.0f));
    EXPECT_FALSE(store().keyExists("qzTarnwickPlayerGuns"));
}

TEST_F(FinishFlowTest, PauseIsIgnoredOnceTheLevelIsOver) {
    loadLevel(1);
    pressPlay();
    menu()->OnPauseClick();
    EXPECT_TRUE(panelShown(UiManager::kPausePanel));
    EXPECT_EQ(Time::timeScale(), 0);
    menu()->OnPauseClick();
    EXPECT_FALSE(panelShown(UiManager::kPausePanel));
    EXPECT_EQ(Time::timeScale(), 1);
    // A slow-motion moment counts as paused: the press resumes at full speed.
    Time::setTimeScale(0.25f);
    menu()->OnPauseClick();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(panelShown(UiManager::kPausePanel));
    winNow();
    menu()->OnPauseClick();
    EXPECT_FALSE(panelShown(UiManager::kPausePanel));
}

} // namespace
} // namespace rr::test
