// The props that react to shots and nails: balloons and their gift coins, health balloons,
// chandeliers, furniture, gift boxes, panels and the ground, each through a real projectile hit
// where the hit table matters.

#include "game/props/PropsFixture.h"

#include "level/GX_LevelInfo.h"
#include "menus/UiManager.h"
#include "platform/physics/Joints.h"
#include "platform/render/ParticleSystem.h"
#include "props/BalloonCreator.h"
#include "props/GX_Baloon.h"
#include "props/GX_Chandelier.h"
#include "props/GX_Furniture.h"
#include "props/GX_GiftBox.h"
#include "props/GX_Panel.h"
#include "weapon/AttachedNail.h"

namespace rr::test {
namespace {

using Type = ObjectPoolerInfo::ObjectType;

// A test builds its prop with prop(), hits it, steps time and then reads the prop's flags, the
// coin balance or the pooled hit effects. Shots go through shoot() and a real projectile; where
// the hit route does not matter, HitObject or OnTrigger is called directly with a null argument.
class InteractablesTest : public PropsFixture {
protected:
    // T goes on last, so the collider and the optional body are already there for it to find on
    // its object.
    template <class T>
    T* prop(const std::string& name, const Vec3& at, bool body = false, float mass = 1) {
        GameObject* go = createObject(name);
        go->transform()->setPosition(at);
        go->addComponent<BoxCollider>()->size = Vec3(0.6f);
        if (body) {
            auto* rb = go->addComponent<RigidBody>();
            rb->mass = mass;
            rb->useGravity = false;
        }
        return go->addComponent<T>();
    }
    // A projectile striking the prop's collider from just in front of it.
    void shoot(Component* target) {
        // Half a unit in front leaves a gap: the prop's box reaches 0.3 towards the projectile and
        // the projectile's sphere 0.15, so 0.05 stays free and the contact comes from the call on
        // the next line.
        Rope* r = projectile(target->transform()->position() - Vec3(0, 0, 0.5f));
        r->onTriggerEnter(*target->gameObject()->getComponent<Collider>());
        EXPECT_TRUE(r->hit) << target->gameObject()->name;
        EXPECT_FALSE(r->gameObject()->activeSelf()) << "the projectile stops at the prop";
    }
    // Where the coin balance is heading once the rewards given so far have counted up.
    int coins() const {
        const UiManager* menu = UiManager::instance.get();
        // The balance lags while the count-up runs, so the target is read then. This lets a test
        // compare right after a reward, with no wait for the counter.
        return menu->coinCountUp.isActive() ? menu->coinTarget : menu->coin;
    }
    // An effect that has been switched off again drops out of this count, so read it soon after
    // the pop.
    int bursts() const { return activeEffects(Type::Hit_Particle); }
};

TEST_F(InteractablesTest, ABalloonSwellsThenPopsWithABurstASoundAndOneGiftCoin) {
    auto* b = prop<GX_Baloon>("Balloon", {0, 2, 5});
    b->scaleTime = 0.2f;
    b->effectColor = Color::fromHex(0xff0000);
    frames(1);
    const int before = coins();
    shoot(b);
    // Halfway through the 0.2 s swell the balloon is larger but still there. The next wait brings
    // the total to 0.25 s, just past the pop.
    seconds(0.1f);
    EXPECT_GT(b->transform()->localScale().x, 1.0f) << "swelling";
    EXPECT_TRUE(b->gameObject()->activeSelf());
    seconds(0.15f);
    EXPECT_TRUE(b->isExplode);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(coins(), before + 1) << "one gift coin";
    seconds(1.0f);
    EXPECT_EQ(coins(), before + 1) << "paid once";
}

// A second hit during the swell is neither ignored nor merged with the first. With hits at 0 and
// 0.05 s and a swell of 0.2 s, the pops are due at about 0.2 and 0.25 s, so the check at 0.35 s
// sees both.
TEST_F(InteractablesTest, TwoHitsWhileABalloonSwellsPopItTwice) {
    auto* b = prop<GX_Baloon>("Balloon", {0, 2, 5});
    b->scaleTime = 0.2f;
    frames(1);
    const int before = coins();
    b->HitObject(nullptr);
    seconds(0.05f);
    b->HitObject(nullptr);
    seconds(0.3f);
    EXPECT_EQ(bursts(), 2);
    EXPECT_EQ(coins(), before + 2);
}

// coinEnable governs the balloon's coin but not the gift box's 20. The balance runs on through the
// test: +0 after the balloon, +20 after the plain box, and +21 after the box marked balloonGift,
// which adds a single coin.
TEST_F(InteractablesTest, WithoutGiftCoinsABalloonPaysNothingButAGiftBoxStillDoes) {
    GX_LevelInfo::instance->coinEnable = false;
    auto* b = prop<GX_Baloon>("Balloon", {0, 2, 5});
    auto* box = prop<GX_GiftBox>("Gift", {2, 1, 5});
    auto* balloonBox = prop<GX_GiftBox>("Balloon Gift", {-2, 1, 5});
    balloonBox->balloonGift = true;
    frames(1);
    const int before = coins();
    shoot(b);
    seconds(0.3f);
    EXPECT_TRUE(b->isExplode);
    EXPECT_EQ(coins(), before);
    shoot(box);
    EXPECT_EQ(coins(), before + 20);
    shoot(balloonBox);
    EXPECT_EQ(coins(), before + 21) << "a balloon gift box pays as a balloon";
}

TEST_F(InteractablesTest, TheBurstTakesTheTextureColourWhenAsked) {
    auto* b = prop<GX_Baloon>("Balloon", {0, 2, 5});
    b->scaleTime = 0.05f;
    // Red here against green for the texture colour, so the colour found on the burst tells which
    // of the two was used.
    b->effectColor = Color::fromHex(0xff0000);
    b->useTextureColor = true;
    b->textureColor = Color::fromHex(0x00ff00);
    frames(1);
    b->HitObject(nullptr);
    seconds(0.1f);
    GameObject* burst = nullptr;
    for (auto& o : GX_ObjectPooler::Instance->objectedPooled[Type::Hit_Particle])
        if (o && o->activeSelf()) burst = o.get();
    ASSERT_TRUE(burst);
    std::vector<ParticleSystem*> systems;
    burst->getComponentsInChildren(systems, true);
    ASSERT_FALSE(systems.empty());
    for (ParticleSystem* ps : systems) EXPECT_EQ(ps->startColor, Color::fromHex(0x00ff00));
}

TEST_F(InteractablesTest, AHealthBalloonPopsOnItsLastHitOnly) {
    auto* b = prop<HealthBalloon>("Tough Balloon", {0, 2, 5});
    b->hitsToDestroy = 3;
    b->scaleTime = 0.05f;
    frames(1);
    for (int hit = 1; hit <= 2; ++hit) {
        shoot(b);
        // Four times the swell time, so a pop started by one of the first two hits would have
        // finished and would show here.
        seconds(0.2f);
        EXPECT_FALSE(b->isExplode) << "hit " << hit;
        EXPECT_TRUE(b->gameObject()->activeSelf());
    }
    shoot(b);
    seconds(0.2f);
    EXPECT_TRUE(b->isExplode);
}

TEST_F(InteractablesTest, NailsDoNothingToBalloons) {
    auto* b = prop<GX_Baloon>("Balloon", {0, 2, 5});
    frames(1);
    b->OnTrigger(nullptr);
    seconds(0.5f);
    EXPECT_FALSE(b->isExplode);
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST_F(InteractablesTest, AChandelierIsPushedWithinItsForces) {
    struct Case {
        bool projectile;
        float lowest, highest; // the push on X and Z, as a force
    };
    // On the 2 kg body, one step of 80 to 180 gives a speed of 0.8 to 1.8, and the nail's 40 to 60
    // gives 0.4 to 0.6.
    const Case cases[] = {{true, 80, 180}, {false, 40, 60}};
    for (const Case& c : cases) {
        for (int trial = 0; trial < 4; ++trial) {
            // No joint: the push is measured on the free body (a missing joint is no fault).
            auto* ch = prop<GX_Chandelier>("Chandelier", {0, 5, 0}, true, 2);
            frames(2);
            RigidBody* body = ch->gameObject()->getComponent<RigidBody>();
            if (c.projectile)
                ch->HitObject(nullptr);
            else
                ch->OnTrigger(nullptr);
            // Exactly one frame, since the formula below divides by the length of a single step.
            frames(1);
            // The force acts for one 0.02 s step on a 2 kg body.
            const Vec3 force = body->velocity() * 2.0f / 0.02f;
            for (float f : {force.x, force.z}) {
                EXPECT_GE(f, c.lowest - 1) << (c.projectile ? "projectile" : "nail");
                EXPECT_LE(f, c.highest + 1) << (c.projectile ? "projectile" : "nail");
            }
            EXPECT_NEAR(force.y, 0.0f, 1e-3f);
            // Removed at once, so that the next trial's chandelier does not start inside this one.
            destroyImmediate(ch->gameObject());
        }
    }
}

TEST_F(InteractablesTest, AChandelierDropsATenthOfASecondAfterItsFirstPush) {
    auto* ch = prop<GX_Chandelier>("Chandelier", {0, 5, 0}, true, 2);
    RigidBody* body = ch->gameObject()->getComponent<RigidBody>();
    body->useGravity = true;
    auto* hinge = ch->gameObject()->addComponent<HingeJoint>();
    hinge->anchor = Vec3(0, 1, 0);
    ch->joint = hinge;
    seconds(0.5f);
    EXPECT_NEAR(ch->transform()->position().y, 5.0f, 0.05f) << "it hangs";
    ch->OnTrigger(nullptr);
    // Checks at 0.08 and 0.13 s bracket the 0.1 s between the push and the removal of the joint.
    seconds(0.08f);
    EXPECT_TRUE(ch->joint);
    seconds(0.05f);
    EXPECT_FALSE(ch->joint) << "dropped";
    ch->HitObject(nullptr); // a hit after the drop still pushes and removes nothing
    seconds(0.5f);
    EXPECT_LT(ch->transform()->position().y, 4.0f) << "it falls";
}

TEST_F(InteractablesTest, FurnitureIsShovedAlongTheShotByItsMass) {
    auto* f = prop<GX_Furniture>("Chair", {0, 1, 5}, true, 2);
    frames(2);
    EXPECT_EQ(f->forceSpeed, 20.0f) << "10 per unit of mass";
    RigidBody* body = f->gameObject()->getComponent<RigidBody>();
    EXPECT_FALSE(body->isKinematic);
    body->setUseGravity(false);
    shoot(f);
    frames(1);
    // Velocity times mass gives the impulse back: 20 on a mass of 2 is a speed of 10 along Z.
    EXPECT_NEAR(body->velocity().z * 2.0f, 20.0f, 0.5f) << "an impulse of 20 along the shot";
}

TEST_F(InteractablesTest, APanelHangsUntilShotOrNailed) {
    auto* shot = prop<GX_Panel>("Panel A", {0, 3, 5}, true);
    auto* nailed = prop<GX_Panel>("Panel B", {3, 3, 5}, true);
    frames(2);
    for (GX_Panel* p : {shot, nailed}) {
        RigidBody* body = p->gameObject()->getComponent<RigidBody>();
        EXPECT_TRUE(body->isKinematic);
        EXPECT_FALSE(body->useGravity);
        EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::ContinuousSpeculative);
    }
    seconds(0.5f);
    EXPECT_NEAR(shot->transform()->position().y, 3.0f, 1e-4f);
    shoot(shot);
    nailed->OnTrigger(nullptr);
    seconds(0.5f);
    // Gravity was off while the panel hung, so ending the kinematic state would not be enough for
    // this fall; gravity has to come on too.
    EXPECT_LT(shot->transform()->position().y, 2.5f) << "it falls";
    EXPECT_LT(nailed->transform()->position().y, 2.5f);
}

TEST_F(InteractablesTest, TheGroundStopsAShotAndNothingMore) {
    auto* g = prop<GX_Ground>("Floor", {0, 0, 5});
    frames(1);
    const int before = coins();
    shoot(g);
    frames(2);
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(g->gameObject()->activeSelf());
}

// A real nail planted in a prop: its trigger entering the prop is what calls OnTrigger.
TEST_F(InteractablesTest, ANailEnteringAPropTriggersItsOwnReactionOncePerProp) {
    auto plant = [&](const Vec3& at) {
        GameObject* go = instantiate(Resources::loadTemplate("Nail"), at, math::identity());
        EXPECT_TRUE(go && go->getComponent<AttachedNail>());
        return go;
    };
    auto* chandelier = prop<GX_Chandelier>("Chandelier", {0, 5, 10}, true, 2);
    auto* hinge = chandelier->gameObject()->addComponent<HingeJoint>();
    hinge->anchor = Vec3(0, 1, 0);
    chandelier->joint = hinge;
    auto* panel = prop<GX_Panel>("Panel", {4, 3, 10}, true);
    auto* balloon = prop<GX_Baloon>("Balloon", {-4, 3, 10});
    auto* chair = prop<GX_Furniture>("Chair", {8, 1, 10}, true, 2);
    frames(2);
    RigidBody* chairBody = chair->gameObject()->getComponent<RigidBody>();
    chairBody->setUseGravity(false);

    plant({0, 5, 10});
    plant({4, 3, 10});
    plant({-4, 3, 10});
    // This is 0.2 in front of the chair's centre, inside its box, whose near face is at 9.7. The
    // nail points along Z, the axis the shove is read on.
    plant({8, 1, 9.8f});
    frames(2);
    EXPECT_TRUE(chandelier->isTriggered);
    EXPECT_TRUE(panel->isTriggered);
    EXPECT_TRUE(balloon->isTriggered);
    // The flag stays clear so that a later nail is taken too, while the other three props have it
    // set by their first.
    EXPECT_FALSE(chair->isTriggered) << "furniture takes every nail";
    EXPECT_GT(chairBody->velocity().z, 0.5f) << "shoved along the nail";
    // A quarter of 20 is an impulse of 5, or a speed of 2.5 for a mass of 2. The limit of 5.5
    // leaves a little room above that.
    EXPECT_LT(chairBody->velocity().z * 2.0f, 20.0f / 4 + 0.5f) << "a quarter of a shot's shove";
    const float afterOne = chairBody->velocity().z;
    plant(chair->transform()->position() - Vec3(0, 0, 0.2f));
    frames(2);
    EXPECT_GT(chairBody->velocity().z, afterOne + 0.5f) << "a second nail shoves it again";
    seconds(0.2f);
    EXPECT_FALSE(chandelier->joint) << "a nailed chandelier drops";
    EXPECT_FALSE(panel->gameObject()->getComponent<RigidBody>()->isKinematic) << "a nailed panel falls";
    EXPECT_FALSE(balloon->isExplode) << "a nail does not pop a balloon";
}

TEST_F(InteractablesTest, ABalloonRowFollowsItsCurveAndIsRemovedAtOnce) {
    std::string err;
    ASSERT_TRUE(Resources::templateFromString("RowBalloon", R"({"name": "Balloon"})", err)) << err;
    GameObject* go = createObject("Row");
    go->transform()->setPosition({0, 3, 10});
    auto* row = go->addComponent<BalloonCreator>();
    row->blueprint = Resources::loadTemplate("RowBalloon");
    row->count = 4;
    row->curve = {{0, 0}, {1, 2}};
    row->xOffset = 1.5f;
    row->rotateAttached = true;
    row->Create();
    ASSERT_EQ(go->transform()->childCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        Transform* b = go->transform()->getChild(i);
        // The curve from (0, 0) to (1, 2) is read at i / count, here 0, 0.25, 0.5 and 0.75, which
        // gives heights of 0, 0.5, 1 and 1.5. The last balloon therefore stops short of the
        // curve's end at 2.
        EXPECT_NEAR(b->localPosition().x, 1.5f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(b->localPosition().y, 0.5f * static_cast<float>(i), 1e-4f) << "up the curve";
        // The expected direction is the step between neighbours, (1.5, 0.5, 0). The first balloon
        // has none before it and is left out.
        if (i > 0) {
            EXPECT_NEAR(glm::dot(b->forward(), math::normalized(Vec3(1.5f, 0.5f, 0))), 1.0f, 1e-3f) << "along the row";
        }
    }
    row->DestroyAll();
    // No frame is stepped in between, so a removal put off to the end of the frame would fail
    // here.
    EXPECT_EQ(go->transform()->childCount(), 0u);
}

} // namespace
} // namespace rr::test
