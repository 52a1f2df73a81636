// The projectile's hit table: the uncounted first contact, what each tag does, balloons, the
// push of every part, and real flights into a character.

#include "game/support/CombatFixture.h"

#include "enemies/EnemyBaloonPart.h"
#include "enemies/EnemyRandomWeapon.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/SceneLoader.h"
#include "weapon/Rope.h"
#include "weapon/RopeGunMover.h"

namespace rr::test {
namespace {

// Feeds contacts to a Rope projectile and checks what each does to the projectile and to the
// character. Most tests call onTriggerEnter by hand with a chosen collider, with the mover
// stopped, so the order of contacts is exact; one lets the projectile fly. Activating the object
// starts a flight whose first contact has no effect, so a test must spend one before the contact
// it means to measure. BalloonRiderTest reuses this setup against a rider spawned from the
// "EnemyBalloon" template.
const char* kKind = R"({"EnemyID": 0, "HeadHP": 1, "BodyHP": 2, "HandsHP": 1, "FootHP": 1})";

class RopeHitTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        std::string err;
        ASSERT_TRUE(Resources::templateFromString("HitProjectile", R"({
            "name": "Projectile", "layer": "Projectile", "components": [
              {"type": "RigidBody", "fields": {"useGravity": false, "mass": 0.5, "collisionDetectionMode": "ContinuousDynamic"}},
              {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.15}},
              {"type": "RopeGunMover", "fields": {"speed": 3000}},
              {"type": "Rope"}]})", err)) << err;
        GameObject* p = instantiate(Resources::loadTemplate("HitProjectile"), Vec3(0, 1.5f, -10), math::identity());
        rope = p->getComponent<Rope>();
        mover = p->getComponent<RopeGunMover>();
        mover->_stop = true; // placed by hand in these tests
        // The first contact of a flight is not counted; use one up.
        firstContact = createObject("Rig Trigger")->addComponent<BoxCollider>();
        rope->onTriggerEnter(*firstContact);
        ASSERT_EQ(rope->collisionCount, 1);
    }
    // The index is that of part(): in these tests 0 is the root, 1 the body, 2 the head, 5 the
    // right hand and 7 the left arm.
    Collider* colliderOf(Enemy* e, int index) { return part(e, index)->gameObject()->getComponent<Collider>(); }
    Rope* rope = nullptr;
    RopeGunMover* mover = nullptr;
    // Kept so that tests which restart the flight can spend its first contact on something that is
    // no character.
    Collider* firstContact = nullptr;
};

TEST_F(RopeHitTest, TheFirstContactOfAFlightIsNotCounted) {
    Enemy* e = spawn({0, 0, 0}, 1, kKind);
    frames(2);
    rope->gameObject()->setActive(false);
    // Switching off and on starts the contact count again, so the one spent in SetUp no longer
    // helps and the next contact is ignored.
    rope->gameObject()->setActive(true); // a new flight
    rope->onTriggerEnter(*colliderOf(e, 2));
    EXPECT_FALSE(rope->hit);
    EXPECT_FALSE(e->dead) << "a graze right out of the muzzle is not a hit";
    rope->onTriggerEnter(*colliderOf(e, 2));
    EXPECT_TRUE(rope->hit);
    EXPECT_TRUE(e->dead) << "the counted head contact is a head shot";
}

TEST_F(RopeHitTest, PartsRouteToTheirHitOperationsAndPushTheWholeBody) {
    struct Case {
        int part;
        const char* what;
        bool kills;
    };
    // One hit takes the head from 1 point to 0 and kills. The body goes from 2 to 1, and the right
    // hand may lose its only point without the character dying.
    const Case cases[] = {{2, "head", true}, {1, "body (1 of 2)", false}, {5, "right hand", false}, {0, "root", false}};
    for (const Case& c : cases) {
        Enemy* e = spawn({0, 0, 0}, 1, kKind);
        frames(2);
        // The first case finds the projectile active and later ones find it spent and off; setting
        // false and then true starts a new flight from either state.
        rope->gameObject()->setActive(false);
        rope->gameObject()->setActive(true);
        rope->onTriggerEnter(*firstContact);
        // Part 9 is never the one struck, so a gain in its speed shows that the push spreads over
        // the body. The projectile stands at z = -10 and the character at z = 0, which makes +z
        // the direction of the push.
        const Vec3 before = part(e, 9)->velocity();
        rope->onTriggerEnter(*colliderOf(e, c.part));
        EXPECT_TRUE(rope->hit) << c.what;
        EXPECT_FALSE(rope->gameObject()->activeSelf()) << c.what << ": the projectile is spent";
        EXPECT_EQ(e->dead, c.kills) << c.what;
        frames(1);
        EXPECT_GT(glm::dot(part(e, 9)->velocity() - before, Vec3(0, 0, 1)), 0.0f) << c.what << ": every part is pushed";
        // Removed at once, because the next case spawns its character on the same spot.
        destroyImmediate(e->gameObject());
    }
}

TEST_F(RopeHitTest, PlayerContactsAndTriggerPropsAreIgnoredAfterTheFirst) {
    GameObject* rigPart = createObject("RigPart");
    // SetUp has already spent the uncounted contact, so it is the tag that must make this one
    // harmless.
    rigPart->tag = "Player";
    rope->onTriggerEnter(*rigPart->addComponent<BoxCollider>());
    EXPECT_FALSE(rope->hit);
    EXPECT_TRUE(rope->gameObject()->activeSelf());
    EXPECT_FALSE(mover->dis) << "a counted contact cancels the two-second return";
}

TEST_F(RopeHitTest, ASideBalloonPopsAndStopsTheShotWithoutHurtingTheCharacter) {
    Enemy* e = spawn({0, 0, 0}, 1, kKind);
    frames(2);
    GameObject* b = createObject("Balloon", part(e, 5)->transform());
    auto* balloon = b->addComponent<EnemyBaloonPart>();
    balloon->isMainBalloon = false;
    // The 0.2 seconds run below are four times this, enough for the pop to finish.
    balloon->scaleTime = 0.05f;
    rope->onTriggerEnter(*b->addComponent<SphereCollider>());
    EXPECT_TRUE(rope->hit);
    // The hand has a single point, so a hit passed on would leave 0 here.
    EXPECT_EQ(e->HandRHp, 1) << "a side balloon does not pass the hit on";
    seconds(0.2f);
    EXPECT_FALSE(b->activeSelf()) << "it popped";
}

TEST_F(RopeHitTest, AWeaponHitDropsTheWeapon) {
    GameObject* slot = createObject("Slot");
    slot->tag = "Weapon";
    GameObject* holder = createObject("Weapons", slot->transform());
    createObject("Axe", holder->transform());
    auto* weapon = holder->addComponent<EnemyRandomWeapon>();
    // The tag and the collider are on the slot while EnemyRandomWeapon is on its child, so the hit
    // has to find the component below the object it touched.
    rope->onTriggerEnter(*slot->addComponent<BoxCollider>());
    EXPECT_TRUE(weapon->release);
    EXPECT_FALSE(rope->gameObject()->activeSelf());
}

TEST_F(RopeHitTest, AFlyingProjectileHitsTheCharacterItIsAimedAt) {
    Enemy* e = spawn({0, 0, 0}, 1, kKind);
    seconds(2.0f); // let the character settle on its feet
    GameObject* p = rope->gameObject();
    p->setActive(false);
    // Launched from inside the rig's trigger, toward the head 10 units away.
    GameObject* rigTrigger = createObject("RigVolume");
    rigTrigger->tag = "Player";
    rigTrigger->transform()->setPosition({0, 1.5f, -10});
    rigTrigger->addComponent<RigidBody>()->isKinematic = true;
    auto* box = rigTrigger->addComponent<BoxCollider>();
    box->isTrigger = true;
    // The box spans z = -11 to -9 and the projectile starts at its centre, so the uncounted
    // contact is spent here. Without it the head would be the first contact and would be ignored.
    box->size = Vec3(2);
    const Vec3 head = part(e, 2)->position();
    // Placed and aimed while inactive, so the flight that starts on activation begins from this
    // pose.
    p->transform()->setPositionAndRotation({0, 1.5f, -10}, math::lookRotation(head - Vec3(0, 1.5f, -10)));
    p->setActive(true);
    mover->speed = 3000;
    ASSERT_TRUE(runUntil([&] { return e->dead; }, 1.0f)) << "the head shot lands";
    EXPECT_TRUE(rope->head);
}

// The balloon rider as the game ships it (its kind template), not a balloon built by the test.
class BalloonRiderTest : public RopeHitTest {
protected:
    void SetUp() override {
        RopeHitTest::SetUp();
        // Hanging from its balloons, as the levels place it.
        rider = spawn({0, 1.2f, 0}, 1, R"({"EnemyID": 2, "HeadHP": 2, "BodyHP": 2, "HandsHP": 2, "FootHP": 2})",
                      "EnemyBalloon");
        ASSERT_NE(rider, nullptr);
        seconds(1.0f);
        rider->gameObject()->getComponentsInChildren(balloons, false);
        ASSERT_EQ(balloons.size(), 3u);
        // The conditional picks which pointer is assigned. With three balloons and two pointers,
        // the last balloon of a kind replaces an earlier one.
        for (EnemyBaloonPart* b : balloons) (b->isMainBalloon ? main : side) = b;
        ASSERT_TRUE(main && side) << "the rider has a main balloon and side balloons";
    }
    // A counted contact of a fresh flight with `c`.
    void shoot(Collider& c) {
        rope->gameObject()->setActive(false);
        rope->gameObject()->setActive(true);
        rope->onTriggerEnter(*firstContact);
        rope->onTriggerEnter(c);
    }
    // Relies on a popped balloon being switched off and not destroyed, so the pointers gathered in
    // SetUp can still be read.
    int poppedCount() const {
        int n = 0;
        for (EnemyBaloonPart* b : balloons) n += b->gameObject()->activeSelf() ? 0 : 1;
        return n;
    }
    Enemy* rider = nullptr;
    std::vector<EnemyBaloonPart*> balloons;
    EnemyBaloonPart* main = nullptr;
    EnemyBaloonPart* side = nullptr;
};

TEST_F(BalloonRiderTest, ABalloonHitPopsItAndOnlyTheMainBalloonPassesTheHitToTheHand) {
    struct Case {
        const char* what;
        bool mainBalloon;
        int handPointsAfter;
    };
    // The hand starts with 2 points: the main balloon passes one hit on and leaves 1, a side
    // balloon leaves 2.
    const Case cases[] = {{"main balloon", true, 1}, {"side balloon", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyBaloonPart* b = c.mainBalloon ? main : side;
        shoot(*b->gameObject()->getComponent<Collider>());
        EXPECT_TRUE(rope->hit) << "the balloon stops the projectile";
        EXPECT_FALSE(rope->gameObject()->activeSelf()) << "the projectile is spent";
        EXPECT_EQ(rider->HandRHp, c.handPointsAfter);
        EXPECT_EQ(rider->HandLHp, 2) << "the balloons are tied to the right hand";
        seconds(0.3f);
        EXPECT_FALSE(b->gameObject()->activeSelf()) << "it popped";
        // Restores the point the main balloon took; otherwise the side balloon's case would start
        // from 1 and fail.
        rider->HandRHp = 2;
    }
}

TEST_F(BalloonRiderTest, LosingTheRightHandPopsItsBalloonsAndTheHandFalls) {
    RigidBody* hand = part(rider, 5);
    const float hangingAt = hand->position().y;
    // HandsHP is 2 for this rider, so it takes two counted hits, 2 to 1 to 0, to sever the hand.
    for (int h = 0; h < 2; ++h) shoot(*colliderOf(rider, 5));
    frames(1);
    ASSERT_EQ(jointOf(rider, 5), nullptr) << "the hand came off";
    seconds(2.0f);
    EXPECT_EQ(poppedCount(), 3) << "every balloon tied to the lost hand pops";
    seconds(1.0f);
    EXPECT_LT(hand->position().y, hangingAt - 1.0f) << "nothing holds the severed hand up";
}

TEST_F(BalloonRiderTest, LosingTheLeftArmLeavesTheBalloons) {
    for (int h = 0; h < 2; ++h) shoot(*colliderOf(rider, 7));
    frames(1);
    ASSERT_EQ(jointOf(rider, 7), nullptr);
    // The same wait in which all three balloons pop after the right hand is lost, so a count of 0
    // is not just a matter of looking too early.
    seconds(2.0f);
    EXPECT_EQ(poppedCount(), 0);
}

} // namespace
} // namespace rr::test
