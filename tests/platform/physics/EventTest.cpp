// Trigger and collision hooks: once per pair, to both sides and their bodies, layer filtering,
// and pairs that end because something left the world.

#include "PhysicsFixture.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace rr::test {
namespace {

// Sets up small scenes of triggers and solids, advances them with steps() and reads back what the
// HookLog components recorded, usually by hook name and by the name of the other object. The
// counts run on over a whole test, so a second touch of the same pair shows as 2. Where a pair
// should vanish silently, the world's touchingPairs figure is checked as well, because a missing
// exit hook alone would not show that the pair is gone. The last test uses components that destroy
// or disable things from inside a hook, while other pairs of the same step are still waiting.
class EventTest : public PhysicsTest {};

TEST_F(EventTest, TriggerEnterAndExitFireOnceEach) {
    GameObject* zone = box("Zone", Vec3(0, 0, 0), Vec3(2));
    zone->getComponent<Collider>()->isTrigger = true;
    auto* zoneLog = zone->addComponent<HookLog>();
    // A kinematic ball carried through the zone, as the rig carries its trigger.
    GameObject* ball = sphere("Ball", Vec3(-4, 0, 0), 0.25f, 1);
    bodyOf(ball)->setKinematic(true);
    auto* ballLog = ball->addComponent<HookLog>();

    bool wasInside = false;
    for (int i = 1; i <= 80; ++i) {
        // Moves 0.1 a step from x = -4 to 4. The zone spans -1 to 1 and the ball's radius is 0.25,
        // so they should overlap from about -1.25 to 1.25, and the ball ends well clear of the
        // zone.
        bodyOf(ball)->movePosition(Vec3(-4 + 0.1f * float(i), 0, 0));
        steps(1);
        // The latch runs these checks once, at the first step that shows an enter. If none ever
        // comes the block is skipped, and the counts after the loop fail instead.
        if (zoneLog->count("enter") == 1 && !wasInside) {
            wasInside = true;
            EXPECT_EQ(zoneLog->count("exit"), 0);
            EXPECT_LT(ball->transform()->position().x, -0.5f) << "enters as it reaches the zone";
        }
    }
    EXPECT_EQ(zoneLog->count("enter", "Ball"), 1);
    EXPECT_EQ(zoneLog->count("exit", "Ball"), 1);
    EXPECT_EQ(ballLog->count("enter", "Zone"), 1);
    EXPECT_EQ(ballLog->count("exit", "Zone"), 1);
    EXPECT_EQ(zoneLog->count("collision") + ballLog->count("collision"), 0) << "triggers never collide";
    ASSERT_GE(zoneLog->entries.size(), 2u);
    EXPECT_EQ(zoneLog->entries[0].hook, "enter");
    EXPECT_EQ(zoneLog->entries[1].hook, "exit");
}

TEST_F(EventTest, CollisionEnterFiresOncePerNewTouchingPair) {
    GameObject* ground = floor();
    auto* groundLog = ground->addComponent<HookLog>();
    GameObject* a = box("A", Vec3(0, 1, 0), Vec3(1), 2);
    box("B", Vec3(3, 1, 0), Vec3(1), 2);
    auto* aLog = a->addComponent<HookLog>();

    steps(150); // fall, settle, rest and sleep
    EXPECT_EQ(aLog->count("collision", "Floor"), 1);
    EXPECT_EQ(groundLog->count("collision", "A"), 1);
    EXPECT_EQ(groundLog->count("collision", "B"), 1) << "each pair on its own";
    EXPECT_EQ(groundLog->count("collision"), 2);

    // Lifted off and dropped again: a new touch.
    a->transform()->setPosition(Vec3(0, 2, 0));
    steps(100);
    EXPECT_EQ(aLog->count("collision", "Floor"), 2);
    // B has been resting all this while, so its count must not move when A lands again.
    EXPECT_EQ(groundLog->count("collision", "B"), 1);

    // Pushed into B: a new pair between the two boxes.
    bodyOf(a)->addForce(Vec3(6, 0, 0), ForceMode::VelocityChange);
    // The boxes are 1 wide with centres 3 apart, so A has a gap of 2 units to slide across,
    // against friction, in 60 steps of 0.02 s.
    steps(60);
    EXPECT_EQ(aLog->count("collision", "B"), 1);
    EXPECT_EQ(aLog->count("collision", "Floor"), 2) << "sliding on the floor is the same touch";
}

TEST_F(EventTest, CollisionCarriesTheOtherSideAndTheContact) {
    GameObject* ground = floor();
    auto* groundLog = ground->addComponent<HookLog>();
    GameObject* ball = sphere("Ball", Vec3(0, 2, 0), 0.5f, 3);
    auto* ballLog = ball->addComponent<HookLog>();
    steps(60);
    ASSERT_EQ(ballLog->count("collision"), 1);
    ASSERT_EQ(groundLog->count("collision"), 1);
    const Collision& seenByBall = ballLog->entries[0].collision;
    EXPECT_EQ(seenByBall.collider, ground->getComponent<Collider>());
    EXPECT_EQ(seenByBall.rigidbody, nullptr) << "the floor is static";
    EXPECT_EQ(seenByBall.thisCollider, ball->getComponent<Collider>());
    ASSERT_FALSE(seenByBall.contacts.empty());
    EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1, 1e-3f) << "the normal points from the floor toward the ball";
    EXPECT_NEAR(seenByBall.contacts[0].point.y, 0, 0.05f);
    // It fell 1.5 units: about 5.4 units per second at the touch.
    EXPECT_GT(seenByBall.relativeVelocity.y, 4.5f) << "the floor comes up at the ball";
    EXPECT_GT(seenByBall.impulse.y, 0.0f) << "the floor pushed the ball up";

    // The same contact from the other side, with the signs flipped. Relative velocity is the other
    // side's minus one's own: for a ball falling at about -5.4, the ball reads 0 - (-5.4) = 5.4
    // and the floor reads -5.4.
    const Collision& seenByFloor = groundLog->entries[0].collision;
    EXPECT_EQ(seenByFloor.rigidbody, bodyOf(ball));
    EXPECT_NEAR(seenByFloor.contacts[0].normal.y, -1, 1e-3f);
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, -seenByBall.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(seenByFloor.impulse.y, -seenByBall.impulse.y, 1e-4f);
}

TEST_F(EventTest, HooksReachTheBodyObjectOfACompound) {
    floor();
    GameObject* cart = createObject("Cart");
    cart->transform()->setPosition(Vec3(0, 1, 0));
    // The body's object has no collider itself; the wheel and the sensor below it supply the
    // shapes, so whatever cartLog records has been passed up from a child.
    cart->addComponent<RigidBody>();
    auto* cartLog = cart->addComponent<HookLog>();
    GameObject* wheel = createObject("Wheel", cart->transform());
    wheel->transform()->setLocalPosition(Vec3(0, -0.5f, 0));
    wheel->addComponent<SphereCollider>()->radius = 0.25f;
    auto* wheelLog = wheel->addComponent<HookLog>();
    GameObject* sensor = createObject("Sensor", cart->transform());
    auto* sensorBox = sensor->addComponent<BoxCollider>();
    sensorBox->isTrigger = true;
    // Reaches 1.5 units each way from the cart, so it holds the post from the start and also dips
    // below the floor's top at y = 0. The checks therefore name the other object instead of
    // counting every enter.
    sensorBox->size = Vec3(3);
    auto* sensorLog = sensor->addComponent<HookLog>();
    GameObject* post = box("Post", Vec3(0, 1, 0), Vec3(0.2f)); // inside the sensor, static

    steps(60);
    EXPECT_EQ(wheelLog->count("collision", "Floor"), 1);
    EXPECT_EQ(cartLog->count("collision", "Floor"), 1) << "the body's object hears its child collider's touch";
    EXPECT_EQ(sensorLog->count("enter", "Post"), 1);
    EXPECT_EQ(cartLog->count("enter", "Post"), 1);
    EXPECT_EQ(sensorLog->count("enter", "Wheel") + sensorLog->count("enter", "Cart"), 0) << "a body never meets itself";
    EXPECT_EQ(post->getComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(EventTest, TriggersNeedABodyOnOneSide) {
    GameObject* zone = box("Zone", Vec3(0, 0, 0), Vec3(2));
    zone->getComponent<Collider>()->isTrigger = true;
    auto* zoneLog = zone->addComponent<HookLog>();
    box("Static", Vec3(0, 0, 0), Vec3(0.5f));
    // Kinematic, to show that a body need not be dynamic to make the trigger fire. The static box
    // overlaps the zone just as fully and must stay unreported.
    GameObject* moving = box("Moving", Vec3(0.5f, 0, 0), Vec3(0.5f), 1);
    bodyOf(moving)->setKinematic(true);
    steps(5);
    EXPECT_EQ(zoneLog->count("enter", "Static"), 0);
    EXPECT_EQ(zoneLog->count("enter", "Moving"), 1);
}

TEST_F(EventTest, IgnoredLayersNeitherTouchNorTrigger) {
    const int a = 12, b = 13;
    GameObject* ground = floor(b);
    auto* groundLog = ground->addComponent<HookLog>();
    Physics::ignoreLayerCollision(a, b);
    // Set as (a, b) and asked as (b, a): the order of the two layers must not matter.
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(b, a));
    GameObject* ghost = box("Ghost", Vec3(0, 1, 0), Vec3(1), 1);
    // Set before the first step, so the ghost never meets the floor on the layer it was created
    // with.
    ghost->layer = a;
    GameObject* solid = box("Solid", Vec3(3, 1, 0), Vec3(1), 1);
    steps(50);
    // Fifty steps are one second of free fall, about 4.9 units, which would take the ghost from 1
    // to about -3.9.
    EXPECT_LT(ghost->transform()->position().y, -1) << "falls through the floor";
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.03f);
    EXPECT_EQ(groundLog->count("collision", "Ghost"), 0);
    EXPECT_EQ(groundLog->count("collision", "Solid"), 1);

    // Changing a layer at run time takes effect at the next step.
    Physics::ignoreLayerCollision(a, b, false);
    // The two boxes now trade roles: solid takes layer a, which meets b again, and ghost goes to
    // layer 0. Ignoring a against 0 must not disturb either one's contact with the floor on b.
    solid->layer = a;
    Physics::ignoreLayerCollision(a, 0);
    ghost->layer = 0;
    ghost->transform()->setPosition(Vec3(0, 2, 0));
    // After a second of falling the ghost moves at nearly 10 units per second, so its speed is
    // cleared along with the move.
    bodyOf(ghost)->setVelocity(Vec3(0));
    steps(50);
    EXPECT_NEAR(ghost->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.03f) << "layer a meets b again";
}

// Ways a touching pair can end because one side leaves the world.
struct Leaving {
    const char* what;
    // Applied to the crate as well as the ball, so it may rely only on what both have: a collider
    // and a body.
    void (*leave)(GameObject* ball);
    bool comesBack; // re-enabling it overlaps again
    // Null in the rows that destroy something, so it may be called only when comesBack is true.
    void (*comeBack)(GameObject* ball);
};

// The two body rows leave the colliders where they are. Without an active body both sides of each
// pair are static, and such a pair is expected to end too.
const Leaving kLeaving[] = {
    {"collider disabled", [](GameObject* g) { g->getComponent<Collider>()->setEnabled(false); }, true,
     [](GameObject* g) { g->getComponent<Collider>()->setEnabled(true); }},
    {"object deactivated", [](GameObject* g) { g->setActive(false); }, true, [](GameObject* g) { g->setActive(true); }},
    {"body disabled", [](GameObject* g) { g->getComponent<RigidBody>()->setEnabled(false); }, true,
     [](GameObject* g) { g->getComponent<RigidBody>()->setEnabled(true); }},
    {"collider destroyed", [](GameObject* g) { destroyImmediate(g->getComponent<Collider>()); }, false, nullptr},
    {"body destroyed", [](GameObject* g) { destroyImmediate(g->getComponent<RigidBody>()); }, false, nullptr},
    {"object destroyed at frame end", [](GameObject* g) { destroy(g); }, false, nullptr},
    {"object destroyed now", [](GameObject* g) { destroyImmediate(g); }, false, nullptr},
};

TEST_F(EventTest, LeavingTheWorldEndsPairsWithoutHooks) {
    for (const Leaving& l : kLeaving) {
        SCOPED_TRACE(l.what);
        // The old runtime is torn down before the new one is built; assigning alone would
        // construct the second while the first still lived. Object pointers from the previous case
        // are dead after this, so each pass builds its scene afresh.
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        GameObject* zone = box("Zone", Vec3(0, 0, 0), Vec3(2));
        zone->getComponent<Collider>()->isTrigger = true;
        auto* zoneLog = zone->addComponent<HookLog>();
        GameObject* ball = sphere("Ball", Vec3(0, 0, 0), 0.25f, 1);
        bodyOf(ball)->useGravity = false;
        ball->addComponent<HookLog>();
        GameObject* ground = floor();
        auto* groundLog = ground->addComponent<HookLog>();
        // Gives the floor a solid pair to lose, next to the zone's trigger pair. It is counted by
        // name because the ball, centred at y = 0, overlaps the floor as well.
        GameObject* crate = box("Crate", Vec3(5, 0.5f, 0), Vec3(1), 1);
        steps(5);
        ASSERT_EQ(zoneLog->count("enter", "Ball"), 1);
        ASSERT_EQ(groundLog->count("collision", "Crate"), 1);

        l.leave(ball);
        l.leave(crate);
        steps(5);
        EXPECT_EQ(zoneLog->count("exit"), 0) << "no hook for a pair that ended by leaving";
        EXPECT_EQ(runtime->system<PhysicsWorld>().stats().touchingPairs, 0);
        if (l.comesBack) {
            l.comeBack(ball);
            l.comeBack(crate);
            steps(5);
            EXPECT_EQ(zoneLog->count("enter", "Ball"), 2) << "back inside: a new pair";
            EXPECT_EQ(groundLog->count("collision", "Crate"), 2);
        }
    }
}

// Destroys whatever it touches, from inside the hook.
class Shredder : public Component {
public:
    int calls = 0;
    void onTriggerEnter(Collider& other) override {
        ++calls;
        // The other collider is gone once this returns, so nothing after it may use the reference.
        // Further pairs of the same step may still be waiting for their hooks.
        destroyImmediate(other.gameObject());
    }
};

// Disables its own trigger from inside the hook.
class OneShot : public Component {
public:
    int calls = 0;
    void onTriggerEnter(Collider&) override {
        ++calls;
        // Three balls overlap this trigger in the same step, so the pairs still waiting must be
        // dropped for the count to stay at 1.
        gameObject()->getComponent<Collider>()->setEnabled(false);
    }
};

TEST_F(EventTest, HooksMayDestroyWhatTheyTouch) {
    GameObject* shredder = box("Shredder", Vec3(0, 0, 0), Vec3(4));
    shredder->getComponent<Collider>()->isTrigger = true;
    auto* s = shredder->addComponent<Shredder>();
    GameObject* once = box("Once", Vec3(10, 0, 0), Vec3(4));
    once->getComponent<Collider>()->isTrigger = true;
    auto* o = once->addComponent<OneShot>();
    // Centres 0.5 apart with radius 0.2 leave gaps of 0.1, so the balls do not touch one another
    // and add no pairs of their own.
    for (int i = 0; i < 3; ++i) {
        // Each ball is inside both triggers' reach of one step: several pairs in one dispatch.
        GameObject* ball = sphere("Ball", Vec3(-0.5f + 0.5f * float(i), 0, 0), 0.2f, 1);
        bodyOf(ball)->useGravity = false;
        GameObject* other = sphere("Other", Vec3(9.5f + 0.5f * float(i), 0, 0), 0.2f, 1);
        bodyOf(other)->useGravity = false;
    }
    steps(3);
    EXPECT_EQ(s->calls, 3);
    EXPECT_EQ(o->calls, 1) << "once disabled, the trigger hears nothing more in the same step";
    steps(3);
    EXPECT_EQ(s->calls, 3);
    // The shredder's balls no longer exist. The others still float inside the second box, but its
    // trigger is disabled, so neither group leaves a pair behind.
    EXPECT_EQ(runtime->system<PhysicsWorld>().stats().touchingPairs, 0);
}

} // namespace
} // namespace rr::test
