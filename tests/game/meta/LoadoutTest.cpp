// The loadout: rigs built from the catalogue, upgrades, the development gun swap.

#include "MetaFixture.h"

#include "platform/input/Input.h"
#include "platform/scenefile/SceneManager.h"
#include "weapon/GX_GunData.h"
#include "platform/render/MeshRenderer.h"
#include "weapon/RopeGun.h"

namespace rr::test {
namespace {

class LoadoutTest : public MetaFixture {
protected:
    // Adds one for each filled slot whose rig is switched on; an empty slot counts as zero. It
    // reads the rig's own active flag, not that of its parents.
    int activeRigs() const {
        int n = 0;
        for (const auto& rig : loadout()->guns) n += rig && rig->gameObject()->activeSelf();
        return n;
    }
};

// A rig id is a position in this list, not a gun number: gun 0 has two skins and fills ids 0 and
// 1, so Gun-1 is id 2 and Gun-3 is id 4.
TEST_F(LoadoutTest, OneRigPerGunAndSkinInCatalogueOrderWithOneActive) {
    loadLevel(1);
    const auto& guns = loadout()->guns;
    // Has to stop the test on a mismatch, since the loop below indexes two five-entry arrays with
    // the same i.
    ASSERT_EQ(guns.size(), 5u);
    const char* names[] = {"Gun-0", "Gun-0", "Gun-1", "Gun-2", "Gun-3"};
    const GunType types[] = {GunType::Crossbow, GunType::Crossbow, GunType::Nerf, GunType::Other, GunType::Other};
    for (std::size_t i = 0; i < guns.size(); ++i) {
        EXPECT_EQ(guns[i]->gameObject()->name, names[i]) << i;
        EXPECT_EQ(guns[i]->type, types[i]) << i;
        EXPECT_TRUE(guns[i]->sprite) << "every gun has an icon";
        // Only one of the five rigs is active, so the search is asked to include inactive objects.
        RopeGun* gun = guns[i]->gameObject()->getComponentInChildren<RopeGun>(true);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->transform()->getChild(0)->childCount(), 2) << "muzzle and model under the recoil pivot";
    }
    // The two skins of gun 0 differ in their skin material.
    auto skinOf = [&](int id) {
        auto* ref = guns[static_cast<std::size_t>(id)]->gameObject()->getComponentInChildren<GunSkinReference>(true);
        return ref && ref->skinMesh ? ref->skinMesh->sharedMaterial() : nullptr;
    };
    EXPECT_NE(skinOf(0), skinOf(1));
    EXPECT_EQ(activeRigs(), 1);
    EXPECT_EQ(menu()->playerMovement.get(), loadout()->GetCurrentGun());
    EXPECT_EQ(savedInt("qzTarnwickPlayerID"), loadout()->gunID);
    EXPECT_EQ(gm()->AllColor.size(), 8u);
    EXPECT_EQ(gm()->RopeColors.size(), 1u) << "only rope 0 is owned";
}

// Power starts at 5 and gains 2 per upgrade: ten give 5 + 20 = 25, and 43 give 5 + 86 = 91, the
// cap. The level starts at 1 and rises with each upgrade that counts, to 44. The delay drops from
// 0.2 to 0.19 and stays there.
TEST_F(LoadoutTest, UpgradesRaisePowerToTheCapAndLowerTheDelayOnce) {
    loadLevel(1);
    PlayerManager* p = loadout();
    for (int i = 0; i < 10; ++i) p->UpgradeGun();
    EXPECT_FLOAT_EQ(p->GunPower, 25);
    EXPECT_NEAR(p->GunFireDelay, 0.19f, 1e-6f);
    EXPECT_EQ(p->PlayerLevel, 11);
    for (int i = 10; i < 43; ++i) p->UpgradeGun();
    EXPECT_FLOAT_EQ(p->GunPower, 91);
    EXPECT_EQ(p->PlayerLevel, 44);
    p->UpgradeGun();
    EXPECT_FLOAT_EQ(p->GunPower, 91) << "the 44th upgrade changes nothing";
    EXPECT_EQ(p->PlayerLevel, 44);
    // And they are what the next level's loadout starts from.
    SceneManager::loadScene("Level 2");
    frames(3);
    // Asks for the loadout again, because p was taken before the scene change and may no longer be
    // valid.
    EXPECT_FLOAT_EQ(loadout()->GunPower, 91);
    EXPECT_NEAR(loadout()->GunFireDelay, 0.19f, 1e-6f);
    EXPECT_EQ(loadout()->PlayerLevel, 44);
}

TEST_F(LoadoutTest, ColoursAndGunsBoughtStayOwned) {
    loadLevel(1);
    loadout()->AddMoreProjectile(4);
    // Colour 0 is owned from the start, so the bought colour 4 lands at index 1, not 4.
    EXPECT_EQ(gm()->RopeColors.size(), 2u);
    EXPECT_EQ(gm()->RopeColors[1], gm()->AllColor[4]);
    // Passing false keeps the choice out of the save, which is why the reload below comes back
    // with rope 0.
    loadout()->SelectRope(3, false);
    loadout()->AddMoreGun(2);
    EXPECT_TRUE(loadout()->HasThisGun(2));
    SceneManager::loadScene("Level 1");
    frames(3);
    EXPECT_EQ(loadout()->ProjectileId, 0) << "a colour chosen without saving lasts one level";
    EXPECT_TRUE(loadout()->PlayerProjectiles.at(4));
    EXPECT_TRUE(loadout()->HasThisGun(2));
}

TEST_F(LoadoutTest, TheDevelopmentSwapTakesAGunOfTheTypeAskedForOrNothing) {
    loadLevel(1);
    Input::setKey(KeyCode::Alpha1, true); // Nerf: the Blaster, rig 2
    frames(2);
    Input::setKey(KeyCode::Alpha1, false);
    EXPECT_EQ(loadout()->gunID, 2);
    EXPECT_EQ(activeRigs(), 1);
    // A catalogue without any Nerf gun: the key leaves the gun alone.
    for (auto& rig : loadout()->guns)
        if (rig && rig->type == GunType::Nerf) rig->type = GunType::Other;
    const int before = loadout()->gunID;
    const int saved = savedInt("qzTarnwickPlayerID");
    Input::setKey(KeyCode::Alpha1, true);
    frames(2);
    Input::setKey(KeyCode::Alpha1, false);
    frames(1);
    EXPECT_EQ(loadout()->gunID, before);
    EXPECT_EQ(activeRigs(), 1);
    // A count of one would also hold after a swap to another rig, so the rig itself is checked.
    EXPECT_TRUE(loadout()->guns[static_cast<std::size_t>(before)]->gameObject()->activeSelf());
    EXPECT_EQ(savedInt("qzTarnwickPlayerID"), saved);
    // Once play has started the keys do nothing.
    pressPlay();
    Input::setKey(KeyCode::Alpha2, true);
    frames(2);
    EXPECT_EQ(loadout()->gunID, before);
}

} // namespace
} // namespace rr::test
