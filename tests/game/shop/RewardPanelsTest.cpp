// The upgrade screen, the gift panel and the random item panel.

#include "game/meta/MetaFixture.h"

#include "menus/GiftPanelManager.h"
#include "menus/RandomGunManager.h"
#include "menus/UpgradeManager.h"
#include "platform/time/Random.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "weapon/GX_SuperPowerData.h"

#include <set>

namespace rr::test {
namespace {

// Drives the three panels that give the player something, using the real menu, the save store and
// the loadout. The helpers write the saved level first and then load it, because the start screen
// depends on the saved progress. The tests then press the panel's buttons and compare the coins,
// the loadout and the saved values. Random results are tested by seeding before the draw and
// repeating over several seeds.
class RewardPanelsTest : public MetaFixture {
protected:
    UpgradeManager* openUpgrade() {
        store().deleteKey("qzTarnwickLastLevel");
        loadLevel(1);
        Transform* panel = menu()->UiPanel[UiManager::kFurtherPanel].get();
        // Activating the panel starts its manager, and the two frames after it let the set-up
        // finish before a test reads the price.
        panel->gameObject()->setActive(true);
        frames(2);
        return panel->gameObject()->getComponent<UpgradeManager>();
    }
    // Level 2 (a gift level) won: the fade goes down and comes back on the gift panel.
    GiftPanelManager* openGift() {
        // Saved before loading, so the level comes up with matching progress. Each failed step
        // returns null, which the callers assert on instead of going on with a panel that never
        // opened.
        store().save("qzTarnwickLastLevel", 2);
        loadLevel(2);
        if (levelShown() != 2) return nullptr;
        frames(40);
        pressPlay();
        winNow();
        if (!runUntil([&] { return panelShown(UiManager::kGiftPanel); }, 3.0f)) return nullptr;
        frames(2);
        return GiftPanelManager::Instance.get();
    }
    // Level 2's start screen, where the random item panel may pop up.
    RandomGunManager* waitForRandomPanel() {
        store().save("qzTarnwickLastLevel", 2);
        loadLevel(2);
        RandomGunManager* panel = menu()->RandomItemPanel.get();
        if (!panel) return nullptr;
        // The result of the wait is ignored on purpose: a panel that stays hidden is returned as
        // well, and the caller checks activeSelf. Null means that the menu has no such panel.
        runUntil([&] { return panel->gameObject()->activeSelf(); }, 3.0f);
        return panel;
    }
};

TEST_F(RewardPanelsTest, UpgradesStopAtLevelThirtyAndCostTheirPriceEachTime) {
    UpgradeManager* up = openUpgrade();
    ASSERT_NE(up, nullptr);
    const int price = up->CoinNeed;
    ASSERT_GT(price, 0);
    PlayerManager* p = loadout();
    // One below the cap of 30, so the first press is the last one that can succeed.
    p->PlayerLevel = 29;
    menu()->coin = price;
    up->OnUpgradeClick();
    EXPECT_EQ(p->PlayerLevel, 30);
    EXPECT_EQ(menu()->coin, 0);
    EXPECT_EQ(savedInt("qzTarnwickCoins"), 0);
    EXPECT_EQ(savedInt("qzTarnwickPlayerPlayerLevel"), 30);
    EXPECT_EQ(up->PlayerLevelTXT->text, "Level 30");
    // At the top a press only flashes: nothing is spent and the loadout is not called.
    menu()->coin = 500;
    // Kept to prove that the press at the cap leaves the gun's power alone, not just the level and
    // the coins.
    const float power = p->GunPower;
    up->OnUpgradeClick();
    EXPECT_EQ(p->PlayerLevel, 30);
    EXPECT_EQ(menu()->coin, 500);
    EXPECT_FLOAT_EQ(p->GunPower, power);
}

TEST_F(RewardPanelsTest, OneCoinShortShowsTheNoticeAndChangesNothing) {
    UpgradeManager* up = openUpgrade();
    ASSERT_NE(up, nullptr);
    // The closest losing case: a balance equal to the price is enough, as the second half of the
    // test shows.
    menu()->coin = up->CoinNeed - 1;
    up->OnUpgradeClick();
    EXPECT_EQ(menu()->coin, up->CoinNeed - 1);
    EXPECT_EQ(loadout()->PlayerLevel, 1);
    EXPECT_FLOAT_EQ(loadout()->GunPower, 5);
    EXPECT_TRUE(up->NotEoughCoinGM->gameObject()->activeSelf());
    // One upgrade from the start: power 7, delay 0.19, level 2, all saved.
    menu()->coin = up->CoinNeed;
    up->OnUpgradeClick();
    EXPECT_FLOAT_EQ(loadout()->GunPower, 7);
    // A missing key reads as 0 here, which is far from 0.19, so an unsaved delay fails the check
    // too.
    EXPECT_NEAR(store().loadFloat("qzTarnwickPlayerGunFireDelay").valueOr(0), 0.19f, 1e-6f);
    EXPECT_EQ(up->PlayerLevelTXT->text, "Level 2");
}

TEST_F(RewardPanelsTest, OpeningTheUpgradeScreenHidesTheUpgradeHint) {
    // The hint is decided while the level loads, so both keys are set beforehand. The assertion
    // that it is showing keeps the later check from passing on a hint that never appeared.
    store().save("qzTarnwickDoubleLose", 2);
    store().deleteKey("qzTarnwickLastLevel");
    loadLevel(1);
    ASSERT_TRUE(menu()->UpgradeHint->activeSelf());
    menu()->UiPanel[UiManager::kFurtherPanel]->gameObject()->setActive(true);
    frames(1);
    EXPECT_FALSE(menu()->UpgradeHint->activeSelf());
}

TEST_F(RewardPanelsTest, AClaimedGiftPaysOneOfTheAmountsAndTheNextLevelLoads) {
    std::set<int> amounts;
    // Three seeds give three draws, and the last check needs at least two different amounts among
    // them.
    for (std::uint64_t seed : {3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        store().save("qzTarnwickCoins", 50);
        Random::seed(seed);
        GiftPanelManager* gift = openGift();
        ASSERT_NE(gift, nullptr);
        ASSERT_TRUE(gift->ClaimBtn);
        gift->ClaimBtn->press();
        // A double payment would show up below, where the saved balance must be exactly 50 plus
        // one amount.
        gift->ClaimBtn->press(); // a second tap does nothing
        ASSERT_TRUE(runUntil([&] { return gift->GiftTitle && gift->GiftTitle->text.find(" Coins !") != std::string::npos; }, 1.0f));
        // Parsing stops at the space, so a title of "90 Coins !" gives 90. The next check rebuilds
        // the whole title to make sure nothing else was in it.
        const int amount = std::stoi(gift->GiftTitle->text);
        EXPECT_EQ(gift->GiftTitle->text, std::to_string(amount) + " Coins !");
        EXPECT_TRUE(amount >= 50 && amount <= 140 && amount % 10 == 0) << amount;
        amounts.insert(amount);
        // Claimed within 4 s: the decline never shows.
        for (int f = 0; f < 300 && levelShown() == 2; ++f) {
            EXPECT_FALSE(gift->NoThanks && gift->NoThanks->gameObject()->activeSelf());
            frames(1);
        }
        ASSERT_TRUE(runUntil([&] { return levelShown() == 3; }, 6.0f));
        EXPECT_EQ(savedInt("qzTarnwickCoins"), 50 + amount);
    }
    EXPECT_GT(amounts.size(), 1u) << "the amount is drawn at random";
}

TEST_F(RewardPanelsTest, TheDeclineShowsAfterFourSecondsAndPaysNothing) {
    store().save("qzTarnwickCoins", 80);
    GiftPanelManager* gift = openGift();
    ASSERT_NE(gift, nullptr);
    frames(200);
    EXPECT_FALSE(gift->NoThanks->gameObject()->activeSelf()) << "not in the first 4 s";
    // Together with the check before it, this brackets the moment the button appears: hidden after
    // 200 frames, shown within another 1.5 s.
    ASSERT_TRUE(runUntil([&] { return gift->NoThanks->gameObject()->activeSelf(); }, 1.5f));
    frames(12);
    gift->NoThanks->press();
    ASSERT_TRUE(runUntil([&] { return levelShown() == 3; }, 4.0f));
    EXPECT_EQ(savedInt("qzTarnwickCoins"), 80);
}

TEST_F(RewardPanelsTest, TheRandomPanelOffersThreeDistinctPrizesNeverAnOwnedGun) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        // Rigs 0 and 2 are owned here, and the panel has to leave out a gun whose rig is owned.
        store().save("qzTarnwickPlayerGuns", IntBoolMap{{0, true}, {2, true}});
        Random::seed(seed);
        RandomGunManager* panel = waitForRandomPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->gameObject()->activeSelf());
        ASSERT_EQ(panel->selectItems.size(), 3u);
        std::set<std::string> keys;
        for (const auto& [key, sprite] : panel->selectItems) {
            keys.insert(key);
            EXPECT_TRUE(sprite) << key;
            // Gun-1 is rig 2, owned; Gun-0 names rigs 0 and 1, and rig 1 was never owned.
            EXPECT_NE(key, "Gun-1-0");
        }
        // The set drops duplicates, so three keys left means that three different prizes were
        // offered.
        EXPECT_EQ(keys.size(), 3u);
    }
}

TEST_F(RewardPanelsTest, FewerThanThreeCandidatesKeepThePanelHidden) {
    IntBoolMap all;
    // Owning all five rigs takes the guns out of the running, leaving one candidate where the
    // panel needs three.
    for (int k = 0; k < 5; ++k) all[k] = true;
    store().save("qzTarnwickPlayerGuns", all);
    RandomGunManager* panel = waitForRandomPanel();
    ASSERT_NE(panel, nullptr);
    frames(30);
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "only TripleShot is left to offer";
    EXPECT_FALSE(menu()->BlockPanelStatus());
}

TEST_F(RewardPanelsTest, ThePickGivesThePrizeOfTheWinningSlotAndClosesThePanel) {
    // Both values fit three ticks a round plus the winning slot: 1 x 3 + 2 = 5 and 3 x 3 + 0 = 9.
    EXPECT_EQ(RandomGunManager::TickCount(2, 1), 5);
    EXPECT_EQ(RandomGunManager::TickCount(0, 3), 9);
    bool sawGun = false, sawPower = false;
    // Tries up to 12 seeds and stops as soon as both kinds of prize have been won.
    for (std::uint64_t seed = 1; seed <= 12 && !(sawGun && sawPower); ++seed) {
        SCOPED_TRACE(seed);
        Random::seed(seed);
        RandomGunManager* panel = waitForRandomPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->gameObject()->activeSelf());
        // Read before the press, so the later check can tell that the prize gun did not replace
        // the saved choice.
        const int savedGun = savedInt("qzTarnwickPlayerID");
        panel->rndBtn->press();
        EXPECT_TRUE(menu()->BlockPanelStatus());
        ASSERT_TRUE(runUntil([&] { return !panel->gameObject()->activeSelf(); }, 3.5f));
        EXPECT_FALSE(menu()->BlockPanelStatus());
        // Stops the test before a negative index is turned into a huge unsigned one below.
        ASSERT_GE(panel->lastWin, 0);
        const std::string prize = panel->selectItems[static_cast<std::size_t>(panel->lastWin)].first;
        if (prize.rfind("Gun-", 0) == 0) {
            sawGun = true;
            const std::string rig = loadout()->GetCurrentGun()->gameObject()->name;
            // Tests for a prefix: rig "Gun-1" must open the prize "Gun-1-0". The added dash keeps
            // a rig from matching a longer number such as "Gun-10-0".
            EXPECT_EQ(prize.rfind(rig + "-", 0), 0u) << prize << " gave " << rig;
            EXPECT_EQ(savedInt("qzTarnwickPlayerID"), savedGun) << "a prize gun is this level's only";
        } else {
            sawPower = true;
            EXPECT_EQ(prize, "TripleShot-0");
            EXPECT_EQ(gm()->_SuperPowerData->powerLeft, 20) << "the bar is full before play";
            EXPECT_EQ(gm()->_SuperPowerData->unlockedExtraPower, SuperPower::ExtraPowers::TripleShot);
        }
    }
    // Without this, a run of seeds that gave only one kind would pass with the other branch never
    // checked.
    EXPECT_TRUE(sawGun && sawPower);
}

} // namespace
} // namespace rr::test
