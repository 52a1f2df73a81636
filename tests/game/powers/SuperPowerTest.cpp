// Super powers through the gun a player holds: the bar each shot drains, the count and time
// limits, the burst and multi-shot patterns, the handlers that end a power, the button that
// arms it, and the default power's massive impact.

#include "game/support/CombatFixture.h"

#include "enemies/Enemy.h"
#include "level/GameManager.h"
#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/window/Screen.h"
#include "services/GX_ObjectPooler.h"
#include "support/RuntimeFixture.h"
#include "weapon/BaseSuperPower.h"
#include "weapon/GX_SuperPowerData.h"
#include "weapon/PlayerManager.h"
#include "weapon/Rope.h"
#include "weapon/RopeGun.h"
#include "weapon/RopeGunMover.h"

#include <string>

namespace rr::test {
namespace {

// Fires a real RopeGun in a small scene and reads the outcome from the bar's powerLeft, the
// power's own state and the number of projectiles in flight. A test sets a power's limits, arms it
// through the PlayerManager with a full bar, and holds the pointer until the loadout reports that
// the power is over. The projectile template has to be registered before the scene loads, because
// the pool names it as its blueprint. The last test uses a combat scene instead and hands a
// projectile its contacts directly.
class SuperPowerTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        std::string err;
        ASSERT_TRUE(Resources::templateFromString("PowerProjectile", R"({
            "name": "Projectile", "layer": "Projectile", "components": [
              {"type": "RigidBody", "fields": {"useGravity": false, "mass": 0.5}},
              {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.15}},
              {"type": "RopeGunMover", "fields": {"speed": 100}},
              {"type": "Rope"}]})", err)) << err;
        // Nothing stands in front of the gun, so every projectile flies for its two seconds.
        const char* scene = R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -3], "components": [{"type": "Camera"}]},
          {"id": "gm", "name": "GameManager", "components": [
              {"type": "GameManager", "fields": {"_SuperPowerData": "#gm"}},
              {"type": "GX_SuperPowerData", "fields": {"superPowers": [{"type": "Default", "powerForce": 3, "sprite": "bolt"}]}}]},
          {"name": "Menu", "components": [{"type": "UiManager"}]},
          {"name": "Pool", "components": [{"type": "GX_ObjectPooler", "fields": {"objects": [
              {"type": "Bullet_1", "blueprint": "PowerProjectile", "amount": 4}]}}]},
          {"name": "Gun", "position": [0, 1, 0], "components": [{"type": "RopeGun", "fields": {"firedelay": 0.2, "defaultBulletSpeed": 100}}],
           "children": [{"name": "Recoil", "children": [{"name": "Model", "children": [{"name": "Muzzle", "position": [0, 0, 1]}]}]}]},
          {"name": "Loadout", "components": [{"type": "PlayerManager"}]},
          {"id": "burst", "name": "Burst", "components": [{"type": "BurstSuperPower"}]},
          {"id": "multi", "name": "Multi", "components": [{"type": "MultiShotSuperPower"}]}
        ]})";
        ASSERT_TRUE(SceneManager::loadFromString(scene, "powers-fixture.json")) << SceneManager::lastError();
        frames(2);
        gm()->startGame = true;
        burst = runtime->find("Burst")->getComponent<BurstSuperPower>();
        multi = runtime->find("Multi")->getComponent<MultiShotSuperPower>();
    }
    void TearDown() override {
        Input::setPointer(false, Vec2(0));
        RuntimeFixture::TearDown();
        // The pool instance is static and would outlast this test's scene, so it is cleared by
        // hand once the runtime is down.
        GX_ObjectPooler::Instance.reset();
    }

    GameManager* gm() const { return GameManager::instance.get(); }
    PlayerManager* loadout() const { return PlayerManager::Instance.get(); }
    GX_SuperPowerData* bar() const { return gm()->_SuperPowerData.get(); }

    // Selects the power, fills the bar and arms it as the loadout does when the button is pressed.
    void arm(BaseSuperPower* power) {
        loadout()->selectedSuperPower = power;
        // 20 is a full bar; the button test below shows that 19 is not enough.
        bar()->powerLeft = 20;
        loadout()->ActivateRandomSuperPower();
    }
    // Holds the pointer straight ahead (screen centre) until `pred` holds, then lifts it.
    template <class Pred>
    void holdUntil(Pred pred, float maxSeconds) {
        const Vec2 centre(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2);
        Input::setPointer(true, centre);
        // pred is checked before each frame, so the loop stops at the first frame after which it
        // holds. The time limit lets a power that fails to end show up in the checks that follow
        // instead of looping forever.
        for (float t = 0; t < maxSeconds && !pred(); t += kFrame) frames(1);
        Input::setPointer(false, centre);
        // One frame with the pointer up, so the gun sees the release before the test carries on.
        frames(1);
    }
    static int flying() {
        int n = 0;
        // Only active projectiles count, since a spent one goes back to the pool and is no longer
        // in flight.
        for (RopeGunMover* m : findObjectsOfType<RopeGunMover>())
            if (m->gameObject()->activeInHierarchy()) ++n;
        return n;
    }

    BurstSuperPower* burst = nullptr;
    MultiShotSuperPower* multi = nullptr;
};

TEST_F(SuperPowerTest, MultiShotFansEachShotAndEndsOnItsCountWithTheBarPaidPerShot) {
    multi->shotCount = 3;
    multi->useCountLimit = true;
    multi->countLimit = 4;
    arm(multi);
    int shots = 0;
    std::vector<int> barAfterShot;
    RopeGun* gun = findObjectOfType<RopeGun>();
    Ref<GameObject> last;
    holdUntil([&] {
        // A shot is recognised by the gun holding a different projectile from last time. The bar
        // is read in the same call, so each entry is what was left after that shot had been paid
        // for.
        if (gun->RopeProjectile && gun->RopeProjectile != last) {
            last = gun->RopeProjectile;
            ++shots;
            barAfterShot.push_back(bar()->powerLeft);
        }
        return !loadout()->anySuperPowerActivated;
    }, 5.0f);
    EXPECT_EQ(shots, 4) << "the fourth shot ends the power";
    EXPECT_EQ(barAfterShot, (std::vector<int>{15, 10, 5, 0})) << "20 / 4 per shot";
    // The gun's own projectile comes on top of shotCount: 4 shots of 1 + 3 make 16.
    EXPECT_EQ(flying(), 16) << "each shot is the gun's own projectile plus three spread ones";
    EXPECT_FALSE(multi->_activated);
}

TEST_F(SuperPowerTest, BurstFollowsAShotWithItsExtraShotsEvenAfterThePowerEnds) {
    struct Case {
        float burstCount;
        int extra;
    };
    // A fractional burstCount is rounded up: 2.5 gives three extra shots, just as 3 does.
    for (const Case c : {Case{3, 3}, Case{2.5f, 3}, Case{1, 1}}) {
        burst->burstCount = c.burstCount;
        burst->delayBetweenShots = 0.5f;
        burst->useCountLimit = true;
        burst->countLimit = 1;
        arm(burst);
        holdUntil([&] { return !loadout()->anySuperPowerActivated; }, 1.0f);
        EXPECT_FALSE(burst->_activated) << "a count of one ends with the first shot";
        EXPECT_EQ(flying(), 1) << c.burstCount;
        // With extra shots due at 0.5, 1.0 and 1.5 s, the counts are read at about 0.45, 0.55 and
        // 1.55 s, each a little to one side of a shot. At the last reading the first projectile is
        // still within its two seconds of flight, so none has dropped out of the count.
        seconds(0.45f);
        EXPECT_EQ(flying(), 1) << c.burstCount << ": the first extra shot comes 0.5 s after";
        seconds(0.1f);
        EXPECT_EQ(flying(), std::min(2, 1 + c.extra)) << c.burstCount;
        seconds(1.0f);
        EXPECT_EQ(flying(), 1 + c.extra) << c.burstCount << ": extra shots at 0.5 s intervals";
        EXPECT_EQ(bar()->powerLeft, 0) << "the one shot paid the whole bar; extra shots pay nothing";
        // The last extra shot leaves at 1.5 s and flies for two seconds, so it is gone by about
        // 3.5 s, while this wait runs to about 4.5 s.
        seconds(3.0f); // every projectile back in the pool before the next case
    }
}

TEST_F(SuperPowerTest, OverlappingKicksOfABurstBringTheGunBackToItsAim) {
    burst->burstCount = 4;
    burst->delayBetweenShots = 0.05f; // each kick starts while the last is still out
    burst->useCountLimit = true;
    burst->countLimit = 1;
    arm(burst);
    holdUntil([&] { return !loadout()->anySuperPowerActivated; }, 1.0f);
    // The four extra shots take 4 x 0.05 = 0.2 s, which leaves most of this second for the last
    // kick to settle.
    seconds(1.0f);
    Transform* pivot = runtime->find("Recoil")->transform();
    const Quat q = pivot->localRotation();
    // A unit quaternion with w at 1 or -1 is no rotation at all, hence the absolute value.
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-3f) << "the recoil pivot is back at rest, not left kicked up";
    EXPECT_NEAR(pivot->localPosition().z, 0.0f, 1e-3f);
}

TEST_F(SuperPowerTest, ACountLimitOfZeroEndsAtTheFirstUseAndCostsNothing) {
    multi->useCountLimit = true;
    multi->countLimit = 0;
    // A limit of 4 prices a shot at 20 / 4 = 5. Zero has no such quotient, so the price has to
    // come out as 0.
    EXPECT_EQ(multi->PowerUseValue(), 0);
    arm(multi);
    holdUntil([&] { return !loadout()->anySuperPowerActivated; }, 1.0f);
    EXPECT_FALSE(multi->_activated);
    // The use is counted even though the limit is zero, so the power ends after one shot and not
    // before it.
    EXPECT_EQ(multi->_usedCounts, 1);
    EXPECT_EQ(bar()->powerLeft, 20);
}

TEST_F(SuperPowerTest, TheTimeLimitCountsAcrossActivations) {
    burst->useTimeLimit = true;
    burst->timeLimit = 1.0f;
    arm(burst);
    // 0.9 s lies just inside the limit of 1 s, and the further 0.2 s takes the total to 1.1 s.
    seconds(0.9f);
    EXPECT_TRUE(burst->_activated);
    seconds(0.2f);
    EXPECT_FALSE(burst->_activated) << "the time is up";
    EXPECT_FALSE(loadout()->anySuperPowerActivated);
    arm(burst);
    // Five times the limit: a clock that started afresh with the second activation would have
    // ended the power by now.
    seconds(5.0f);
    EXPECT_TRUE(burst->_activated) << "its time was spent by the first activation; it never ends by time again";
}

TEST_F(SuperPowerTest, EveryActivationAddsAnEndingHandlerAndAnEndRunsThemAll) {
    // No shot is fired in this test, so the count limit is never reached and only the explicit
    // DeActivate ends the power.
    burst->useCountLimit = true;
    burst->countLimit = 50;
    int ends = 0;
    burst->OnDeActivate.subscribe([&] { ++ends; });
    for (int k = 0; k < 3; ++k) {
        arm(burst);
        // Subscriptions pile up because ending the power removes none: after the third activation
        // there are 4, one from the test and three from the loadout.
        EXPECT_EQ(burst->OnDeActivate.count(), static_cast<std::size_t>(k + 2))
            << "ours and one more of the loadout's per activation";
        EXPECT_TRUE(loadout()->anySuperPowerActivated);
        burst->DeActivate();
        EXPECT_FALSE(loadout()->anySuperPowerActivated) << "activation " << k;
        EXPECT_EQ(ends, k + 1) << "a handler of ours runs once per end";
    }
}

TEST_F(SuperPowerTest, TheButtonArmsThePowerOnlyWithAFullBar) {
    loadout()->selectedSuperPower = multi;
    bar()->powerLeft = 19;
    // The click is the path that checks the bar; arm() calls the loadout directly and goes round
    // that check.
    UiManager::instance->OnSuperPowerClick();
    EXPECT_FALSE(loadout()->anySuperPowerActivated);
    EXPECT_FALSE(bar()->defualtPower);
    bar()->powerLeft = 20;
    UiManager::instance->OnSuperPowerClick();
    EXPECT_TRUE(loadout()->anySuperPowerActivated);
    EXPECT_TRUE(multi->_activated);
    EXPECT_TRUE(bar()->defualtPower) << "without a won extra power the default power is armed";
}

// The default power: every enemy hit is a massive impact, the bar's push strength comes with it.
class DefaultPowerTest : public CombatFixture {};

TEST_F(DefaultPowerTest, AHitThatWouldNotKillBecomesAMassiveImpact) {
    std::string err;
    ASSERT_TRUE(Resources::templateFromString("DefaultPowerProjectile", R"({
        "name": "Projectile", "layer": "Projectile", "components": [
          {"type": "RigidBody", "fields": {"useGravity": false}},
          {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.15}},
          {"type": "RopeGunMover"}, {"type": "Rope"}]})", err)) << err;
    // Handed to the rope as its first contact, so that the enemy's hand arrives as the second.
    Collider* muzzleContact = createObject("Rig Trigger")->addComponent<BoxCollider>();
    // The same hit is made twice, first unarmed as the control. With 5 hit points on the hands,
    // the hit alone does not kill, so a death in the second round comes from the armed power.
    for (const bool armed : {false, true}) {
        Enemy* e = spawn({0, 0, 0}, 1, R"({"EnemyID": 0, "HandsHP": 5, "BodyHP": 5, "HeadHP": 5})");
        frames(2);
        gm()->_SuperPowerData->defualtPower = armed;
        GameObject* p = instantiate(Resources::loadTemplate("DefaultPowerProjectile"), Vec3(0, 1, -3), math::identity());
        // Stopped so that the mover does not carry the projectile off; it touches only what the
        // test passes to it.
        p->getComponent<RopeGunMover>()->_stop = true;
        Rope* rope = p->getComponent<Rope>();
        rope->onTriggerEnter(*muzzleContact);
        rope->onTriggerEnter(*part(e, 5)->gameObject()->getComponent<Collider>()); // a hand
        frames(1);
        EXPECT_EQ(e->dead, armed) << (armed ? "armed" : "not armed");
        // Removed at once, because the next round spawns its enemy on the same spot.
        destroyImmediate(e->gameObject());
    }
}

} // namespace
} // namespace rr::test
