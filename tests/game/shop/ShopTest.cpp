// The shop: its grids and random unlock, the 3D previews, choices reaching the next level, and
// the press feedback of menu buttons.

#include "game/meta/MetaFixture.h"

#include "menus/ButtonClick.h"
#include "menus/ShopManager.h"
#include "menus/ShopPanelManager.h"
#include "menus/ShopPreviews.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/GameConstants.h"
#include "weapon/RopeGun.h"
#include "weapon/RopeGunMover.h"

#include <set>

namespace rr::test {
namespace {

// Opens the real shop on a loaded level and works its two grids, guns on page 0 and ropes on page
// 1. An unlock takes the coins first, then blocks the screen while a roulette runs, and at the end
// saves and chooses the winner. The helpers follow that order: set the save, open the shop, set
// the coins, press, then run the roulette. Later tests carry a choice into the next level and look
// at the previews and the button feedback.
class ShopTest : public MetaFixture {
protected:
    // Level 1's start screen with the shop open on the tab asked for, its grid set up.
    void openShop(bool ropes = false) {
        store().deleteKey("qzTarnwickLastLevel");
        loadLevel(1);
        menu()->OnShopClick();
        frames(30); // the shop's set-up runs 0.2 s after it opens
        ASSERT_TRUE(ShopManager::Instance);
        if (ropes) {
            ShopManager::Instance->OnRopeBtnClick();
            frames(2);
        }
        // grid takes "guns" while openShop takes "ropes", hence the negation. The grid has
        // finished its own set-up once firstTime is false; before that its items cannot be relied
        // on.
        ASSERT_TRUE(runUntil([&] { return grid(!ropes) && !grid(!ropes)->firstTime; }, 1.0f));
        frames(40); // the intro animation
    }
    // Gives null while there is no shop or no page, so it can be polled from a wait.
    ShopPanelManager* grid(bool guns) const {
        ShopManager* shop = ShopManager::Instance.get();
        if (!shop) return nullptr;
        GameObject* page = shop->_panels[guns ? 0 : 1].get();
        return page ? page->getComponent<ShopPanelManager>() : nullptr;
    }
    // Asks the grid about each index, so the set always reflects the current ownership and can be
    // compared before and after an unlock.
    std::set<int> lockedItems(const ShopPanelManager* g) const {
        std::set<int> out;
        for (int k = 0; k < static_cast<int>(g->PanelItems.size()); ++k)
            if (g->locked(k)) out.insert(k);
        return out;
    }
    void setCoins(int c) {
        menu()->coin = c;
        menu()->SetCoin();
    }
    // Runs the roulette to its end; returns the items that dipped in the roulette's pulse.
    std::set<int> runRoulette(ShopPanelManager* g) {
        std::set<int> pulsed;
        // Runs only while the screen is blocked, with 4 s as a limit. When no unlock is under way
        // the loop body never runs and the set comes back empty, which the refused purchases make
        // use of.
        for (float t = 0; t < 4.0f && menu()->BlockPanelStatus(); t += kFrame) {
            for (int k = 0; k < static_cast<int>(g->PanelItems.size()); ++k)
                if (g->PanelItems[static_cast<std::size_t>(k)]->transform()->localScale().y < 0.88f) pulsed.insert(k);
            frames(1);
        }
        return pulsed;
    }
};

TEST_F(ShopTest, TheGridsListEveryRigAndEveryRopeColourWithOnlyTheDefaultsOwned) {
    openShop();
    ShopPanelManager* guns = grid(true);
    ASSERT_EQ(guns->PanelItems.size(), loadout()->guns.size());
    // Item 0 is rig 0, whose name is Gun-1: the number in the name is not the index in the grid.
    EXPECT_EQ(guns->PanelItems[0]->gameObject()->name, "ITEM :: Gun-1");
    EXPECT_EQ(lockedItems(guns), (std::set<int>{1, 2, 3, 4}));
    ShopManager::Instance->OnRopeBtnClick();
    frames(40);
    ShopPanelManager* ropes = grid(false);
    ASSERT_EQ(ropes->PanelItems.size(), gm()->AllColor.size());
    // Eight colours less the default one at index 0.
    EXPECT_EQ(lockedItems(ropes).size(), 7u);
    EXPECT_FALSE(ropes->locked(0));
    // The rope tab shows the rope preview instead of the guns.
    EXPECT_TRUE(ShopManager::Instance->ShopRope3DPrnt->activeSelf());
    EXPECT_FALSE(ShopManager::Instance->ShopGun3DPrnt->activeSelf());
}

TEST_F(ShopTest, AnUnlockCostsExactlyItsPriceAndTooFewCoinsBuyNothing) {
    struct Case {
        const char* name;
        bool guns;
        // Added to the balance as a shortfall: with 1, the player holds price - 1 coins.
        int shortBy; // coins below the price
    };
    // The save is not cleared between the cases, so the gun won in the first one is still owned in
    // the second. The price and the locked set are therefore read again each time.
    for (const Case& c : {Case{"gun, exact", true, 0}, Case{"gun, one short", true, 1}, Case{"rope, exact", false, 0},
                          Case{"rope, one short", false, 1}}) {
        SCOPED_TRACE(c.name);
        openShop(!c.guns);
        ShopPanelManager* g = grid(c.guns);
        const int price = g->CoinNeed;
        ASSERT_GT(price, 0);
        setCoins(price - c.shortBy);
        const std::set<int> before = lockedItems(g);
        g->OnUnlockBtnClick();
        if (c.shortBy > 0) {
            EXPECT_FALSE(menu()->BlockPanelStatus()) << "the screen is released at once";
            EXPECT_TRUE(g->NotEoughCoinGM->activeSelf());
            EXPECT_EQ(menu()->coin, price - 1);
            // Returns at once because the screen is not blocked; the locked set is then compared
            // with the one taken before the press.
            runRoulette(g);
            EXPECT_EQ(lockedItems(g), before) << "nothing is unlocked";
            continue;
        }
        EXPECT_TRUE(menu()->BlockPanelStatus());
        EXPECT_EQ(menu()->coin, 0);
        EXPECT_EQ(savedInt("qzTarnwickCoins"), 0) << "spent and saved before the roulette runs";
        EXPECT_EQ(ShopManager::Instance->CoinText->text, "0");
        runRoulette(g);
        EXPECT_FALSE(menu()->BlockPanelStatus());
        const std::set<int> after = lockedItems(g);
        // Exactly one item must have left the set. That also guarantees that the loop below finds
        // a winner and won does not stay at -1.
        ASSERT_EQ(after.size() + 1, before.size());
        int won = -1;
        for (int k : before)
            if (!after.count(k)) won = k;
        // Owned, saved and chosen.
        auto saved = store().loadIntBoolMap(c.guns ? "qzTarnwickPlayerGuns" : "qzTarnwickPlayerProjectile");
        ASSERT_TRUE(saved.ok());
        EXPECT_TRUE(saved.value[won]);
        // The winner is not just owned but also becomes the current choice, in the loadout field
        // that belongs to this grid.
        EXPECT_EQ(c.guns ? loadout()->gunID : loadout()->ProjectileId, won);
    }
}

TEST_F(ShopTest, TheRouletteTicksOverTheOtherLockedItemsAndLandsOnALockedOne) {
    // Several seeds let the roulette end on different items, so the rule is not checked for one
    // lucky winner.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // Ropes 2, 5 and 7 locked, the others owned.
        store().save("qzTarnwickPlayerProjectile", IntBoolMap{{0, true}, {1, true}, {3, true}, {4, true}, {6, true}});
        openShop(true);
        // Seeded after the shop is open, so random numbers drawn during loading do not shift the
        // result of the unlock.
        Random::seed(seed);
        ShopPanelManager* g = grid(false);
        ASSERT_EQ(lockedItems(g), (std::set<int>{2, 5, 7}));
        setCoins(1000);
        g->OnUnlockBtnClick();
        const std::set<int> pulsed = runRoulette(g);
        const std::set<int> left = lockedItems(g);
        ASSERT_EQ(left.size(), 2u);
        // With 2, 5 and 7 locked and 5 winning, for example, the pulsed set and the locked set
        // must both be {2, 7}.
        EXPECT_EQ(pulsed, left) << "every locked item but the winner ticks once";
        EXPECT_FALSE(left.count(loadout()->ProjectileId)) << "the winner is unlocked and chosen";
        EXPECT_TRUE(std::set<int>({2, 5, 7}).count(loadout()->ProjectileId)) << "never an owned item";
    }
}

TEST_F(ShopTest, WithEverythingOwnedTheUnlockSpendsNothing) {
    IntBoolMap all;
    for (int k = 0; k < 8; ++k) all[k] = true;
    // All eight colours are owned, so there is nothing to win and the press must be refused before
    // the coins are touched.
    store().save("qzTarnwickPlayerProjectile", all);
    openShop(true);
    setCoins(500);
    grid(false)->OnUnlockBtnClick();
    EXPECT_FALSE(menu()->BlockPanelStatus());
    frames(30);
    EXPECT_EQ(menu()->coin, 500);
    EXPECT_EQ(savedInt("qzTarnwickCoins"), 500);
}

TEST_F(ShopTest, OneLockedItemLeftIsUnlockedWithoutATick) {
    IntBoolMap most;
    // Index 6 is stored as false here, while the roulette test leaves its locked items out of the
    // map; both count as locked.
    for (int k = 0; k < 8; ++k) most[k] = k != 6;
    store().save("qzTarnwickPlayerProjectile", most);
    openShop(true);
    setCoins(200);
    EXPECT_TRUE(runRoulette(grid(false)).empty());
    grid(false)->OnUnlockBtnClick();
    // Item 6 is the winner and there is no other locked item to tick over, so no item may dip.
    EXPECT_TRUE(runRoulette(grid(false)).empty());
    EXPECT_TRUE(lockedItems(grid(false)).empty());
    EXPECT_EQ(loadout()->ProjectileId, 6);
}

// Ending up as one cycle is stronger than being a permutation: it rules out both fixed places and
// separate smaller loops.
TEST_F(ShopTest, ShuffleIsOneCycleSoNoItemKeepsItsPlace) {
    openShop(true);
    ShopPanelManager* g = grid(false);
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Random::seed(seed);
        // Filled with 0, 1, 2 and so on before each shuffle, so that afterwards an entry can be
        // read as the index to visit next.
        for (int k = 0; k < static_cast<int>(g->LockID.size()); ++k) g->LockID[static_cast<std::size_t>(k)] = k;
        g->Shuffle();
        // Follow the cycle from 0: it must visit every entry before coming back.
        int at = 0, steps = 0;
        // {2, 0, 1} goes 0, 2, 1, 0 and takes 3 steps, the full size. {1, 0, 2} is back at 0 after
        // 2 steps, because entry 2 kept its place. The limit of 100 ends the walk if a damaged
        // list never leads back to 0.
        do {
            at = g->LockID[static_cast<std::size_t>(at)];
            ++steps;
        } while (at != 0 && steps < 100);
        EXPECT_EQ(steps, static_cast<int>(g->LockID.size())) << "seed " << seed;
    }
}

TEST_F(ShopTest, TappingALockedItemChangesNothingAndAnOwnedOneIsChosen) {
    store().save("qzTarnwickPlayerProjectile", IntBoolMap{{0, true}, {3, true}});
    openShop(true);
    ShopPanelManager* g = grid(false);
    g->PanelItems[5]->press();
    // Item 5 is missing from the saved map and so is locked; the choice stays on the default
    // colour 0.
    EXPECT_EQ(loadout()->ProjectileId, 0);
    frames(20);
    g->PanelItems[3]->press();
    EXPECT_EQ(loadout()->ProjectileId, 3);
    EXPECT_EQ(savedInt("qzTarnwickPlayerProjectileID"), 3);
    // The rope preview fades to that colour in half a second.
    frames(35);
    MeshRenderer* r = ShopManager::Instance->ShopRope3D->getComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(r, nullptr);
    const Color want = gm()->AllColor[3];
    // The colour is sampled after a fade, so the comparison allows a small difference.
    EXPECT_NEAR(r->sharedMaterial()->color.r, want.r, 0.02f);
    EXPECT_NEAR(r->sharedMaterial()->color.b, want.b, 0.02f);
}

TEST_F(ShopTest, AChosenRopeColourIsTheColourOfTheNextLevelsProjectiles) {
    store().save("qzTarnwickPlayerProjectile", IntBoolMap{{0, true}, {4, true}});
    openShop(true);
    grid(false)->PanelItems[4]->press();
    // Confirms that the choice has reached the save, because the level loaded next gets a new
    // loadout and a new rope gun.
    ASSERT_EQ(savedInt("qzTarnwickPlayerProjectileID"), 4);
    loadLevel(2);
    pressPlay();
    RopeGun* gun = menu()->_ropeGun.get();
    ASSERT_NE(gun, nullptr);
    gun->Shoot(false);
    frames(2);
    std::vector<RopeGunMover*> flying;
    findObjectsOfType(flying);
    // An empty list would skip the loop below and let the test pass without comparing a single
    // colour.
    ASSERT_FALSE(flying.empty());
    const Color want = gm()->AllColor[4];
    for (RopeGunMover* m : flying) {
        EXPECT_FLOAT_EQ(m->RopeColor.r, want.r);
        EXPECT_FLOAT_EQ(m->RopeColor.g, want.g);
        EXPECT_FLOAT_EQ(m->RopeColor.b, want.b);
    }
}

TEST_F(ShopTest, AGunChosenInTheShopIsTheNextLevelsRigWhileItIsOwned) {
    store().save("qzTarnwickPlayerGuns", IntBoolMap{{0, true}, {3, true}});
    openShop();
    grid(true)->PanelItems[3]->press();
    EXPECT_EQ(loadout()->gunID, 3);
    EXPECT_EQ(ShopManager::Instance->ShopGun3D[3]->activeSelf(), true) << "the preview shows the chosen gun";
    // Loading two levels in a row shows that the choice lasts and is not used up by the first one.
    for (int level : {2, 3}) {
        loadLevel(level);
        EXPECT_EQ(loadout()->gunID, 3) << "level " << level;
        EXPECT_TRUE(loadout()->guns[3]->gameObject()->activeSelf());
    }
    // A choice no longer owned does not hold: the level takes its random gun again.
    store().save("qzTarnwickPlayerGuns", IntBoolMap{{0, true}});
    std::set<int> seen;
    // Rig 3 is still the saved choice but is no longer owned. If it were kept, or always replaced
    // by the same rig, the set would hold one value after eight loads.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        // Seeded before loading, since the random gun is picked while the level loads.
        Random::seed(seed);
        loadLevel(2);
        seen.insert(loadout()->gunID);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(ShopTest, ChoosingAGunScrollsItsGridByTheItemsPlace) {
    // The scroll value falls from 1 to 0 as the index grows. It is a static function of the index
    // alone, so no shop has to be open.
    EXPECT_FLOAT_EQ(ShopManager::GetAutoScrollValue(3), 1.0f);
    EXPECT_FLOAT_EQ(ShopManager::GetAutoScrollValue(7), 0.6f);
    EXPECT_FLOAT_EQ(ShopManager::GetAutoScrollValue(10), 0.12f);
    EXPECT_FLOAT_EQ(ShopManager::GetAutoScrollValue(12), 0.0f);
}

TEST_F(ShopTest, ThePreviewsLineUpWithTheRigsAndTurnWhenDragged) {
    openShop();
    ShopManager* shop = ShopManager::Instance.get();
    ASSERT_EQ(shop->ShopGun3D.size(), loadout()->guns.size()) << "one preview per rig";
    int shown = 0;
    // Each active preview adds 1, so the sum is the number of previews showing.
    for (std::size_t i = 0; i < shop->ShopGun3D.size(); ++i) shown += shop->ShopGun3D[i]->activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(shop->ShopGun3D[static_cast<std::size_t>(loadout()->gunID)]->activeSelf());
    EXPECT_EQ(shop->ShopGun3D[1]->name, "Gun-0") << "both crossbow skins are catalogue gun 0";
    // Reopening after the gun changed elsewhere shows the current gun.
    shop->OnBackBtnClick();
    // Changes the loadout while the shop is closed. No item is tapped, so the right preview can
    // only come from reading the loadout again on opening.
    loadout()->JustSelectGun(2);
    menu()->OnShopClick();
    frames(2);
    EXPECT_TRUE(shop->ShopGun3D[2]->activeSelf());
    EXPECT_FALSE(shop->ShopGun3D[0]->activeSelf());
    // The preview root shows only while the shop is open.
    shop->OnBackBtnClick();
    EXPECT_FALSE(shop->Shop3dItemsPrnt->activeSelf());
}

TEST_F(ShopTest, PausingTheCentralBobStopsOnlyTheCentralRopePiece) {
    openShop(true);
    std::vector<RopeShop3DAnimateController*> pieces;
    findObjectsOfType(pieces);
    // One piece is the central one and the test also needs at least one other to compare it with.
    ASSERT_GE(pieces.size(), 2u);
    ShopManager::Instance->OnRopeDrag();
    frames(3); // the body's last move lands with the next physics step
    std::vector<float> y0;
    // Heights are stored in the order of pieces, so that index i below compares a piece with
    // itself.
    for (auto* p : pieces) y0.push_back(p->transform()->position().y);
    frames(6);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The two limits lie a factor of ten apart, so a piece cannot count as both still and
        // moving.
        const float moved = std::abs(pieces[i]->transform()->position().y - y0[i]);
        if (pieces[i]->Center) {
            EXPECT_LT(moved, 1e-4f) << "the central piece holds still while dragged";
        } else {
            EXPECT_GT(moved, 1e-3f) << "the other pieces keep bobbing";
        }
    }
    ShopManager::Instance->OnRopeDrop();
    RopeShop3DAnimateController* centre = nullptr;
    for (auto* p : pieces)
        if (p->Center) centre = p;
    ASSERT_NE(centre, nullptr);
    // Read straight after the drop, before a frame has run, so it is the height at which the piece
    // was held.
    const float held = centre->transform()->position().y;
    frames(6);
    EXPECT_NE(centre->transform()->position().y, held) << "dropping the rope sets it bobbing again";
}

TEST_F(ShopTest, ButtonFeedbackBouncesOnceAndSwallowsASecondFastTap) {
    openShop();
    GameObject* go = createObject("Test Button");
    go->addComponent<RectTransform>();
    auto* b = go->addComponent<Button>();
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    auto* feedback = go->addComponent<ButtonClick>();
    (void)feedback;
    b->press();
    // Far enough into the bounce for the scale to have visibly dropped, yet still inside its 0.2
    // s.
    frames(3);
    b->press(); // within the 0.2 s bounce
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(go->transform()->localScale().y, 1.0f);
    // Long enough for the bounce to end, after which the scale is back at 1 and a press counts
    // again.
    frames(20);
    EXPECT_NEAR(go->transform()->localScale().y, 1.0f, 1e-3f);
    b->press();
    EXPECT_EQ(clicks, 2) << "pressable again after the bounce";
    // Without clickable there is no feedback at all.
    // Built inactive, as a scene file builds it: the flag is set before the component is created.
    GameObject* plain = createObject("Plain Button");
    plain->setActive(false);
    plain->addComponent<RectTransform>();
    auto* pb = plain->addComponent<Button>();
    // Set while the object is inactive, so the component already finds it false when it starts.
    plain->addComponent<ButtonClick>()->clickable = false;
    plain->setActive(true);
    pb->press();
    // Pressed twice without a frame between them: with feedback on, the second tap would fall into
    // the bounce. Here the button must stay interactable and keep its size.
    pb->press();
    EXPECT_TRUE(pb->interactable);
    EXPECT_FLOAT_EQ(plain->transform()->localScale().y, 1.0f);
}

} // namespace
} // namespace rr::test
