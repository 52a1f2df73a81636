// The characters that are not ragdoll enemies: the flying man and its balloons, the hostage at
// its stop, and the target figure a projectile knocks away.

#include "game/props/PropsFixture.h"

#include "enemies/GX_FlyingMan.h"
#include "enemies/GX_Hostage.h"
#include "enemies/Pandoll.h"
#include "platform/animation/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "props/GX_Baloon.h"
#include "weapon/GunMovement.h"

namespace rr::test {
namespace {

// Characters are built from code and the rig is driven by hand: rigAt() sets the two values they
// watch, and their reaction shows once frames are stepped. GunMovement stays disabled so that it
// does not overwrite those values.
class SpecialCharactersTest : public PropsFixture {
protected:
    void SetUp() override {
        // The base sets up the rig, so it has to run before the rig's movement can be looked up.
        PropsFixture::SetUp();
        // The rig's stop and travel are set by hand here.
        rigMovement()->setEnabled(false);
    }
    GunMovement* rigMovement() const { return rig()->getComponent<GunMovement>(); }
    void rigAt(int i, bool moving) {
        rigMovement()->i = i;
        rigMovement()->move = moving;
    }

    // A figure at `stop` with `balloons` balloons above it, hanging 6 units over a landing pad.
    GX_FlyingMan* flyingMan(int stop, int balloons) {
        GameObject* pad = createObject("Pad");
        pad->tag = "LandingPad";
        pad->layer = Layers::nameToLayer("Ground");
        // The pad is 0.5 thick, so its top lies at y 0 and the man, placed at y 6, starts 6 units
        // above it.
        pad->transform()->setPosition({20, -0.25f, 0});
        pad->addComponent<BoxCollider>()->size = Vec3(6, 0.5f, 6);

        GameObject* go = createObject("Flying Man");
        go->transform()->setPosition({20, 6, 0});
        go->addComponent<BoxCollider>()->size = Vec3(0.5f, 1.6f, 0.4f);
        auto* body = go->addComponent<RigidBody>();
        body->constraints = RigidbodyConstraints::FreezeRotation;
        GameObject* feet = createObject("Man", go->transform());
        // The feet sit 0.7 below the centre, just above the bottom of the 1.6 tall box at 0.8.
        feet->transform()->setLocalPosition({0, -0.7f, 0});
        auto* man = go->addComponent<GX_FlyingMan>();
        man->positionIndex = stop;
        man->man = feet;
        man->groundMask = LayerMask::of({"Ground"});
        man->groundTag = "LandingPad";
        man->flySpeed = 0.5f;
        man->fallSpeed = 4;
        for (int k = 0; k < balloons; ++k) {
            GameObject* b = createObject("Balloon " + std::to_string(k), go->transform());
            b->transform()->setLocalPosition({0.4f * static_cast<float>(k), 2, 0});
            b->addComponent<SphereCollider>()->radius = 0.3f;
            auto* balloon = b->addComponent<GX_Baloon>();
            // A balloon pops about 0.05 s after Explode() is called, and the waits in the tests
            // count on that.
            balloon->scaleTime = 0.05f;
            man->baloons.emplace_back(balloon);
        }
        return man;
    }
    static float riseSpeed(GX_FlyingMan* m) { return m->gameObject()->getComponent<RigidBody>()->velocity().y; }
};

// Flight begins when the rig is three stops away: 5 - 1 = 4 is too far, 5 - 2 = 3 is near enough.
// The speed is flySpeed times the balloons left, so 0.5 * 3 = 1.5 and then 1.0 once one has
// popped.
TEST_F(SpecialCharactersTest, AFlyingManRisesOnceTheRigIsNearFasterForEachBalloon) {
    GX_FlyingMan* m = flyingMan(5, 3);
    int flyEvents = 0;
    m->flyEvent.addListener([&] { ++flyEvents; });
    rigAt(1, true);
    frames(3);
    EXPECT_FALSE(m->canFly) << "the rig is four stops away";
    EXPECT_NEAR(riseSpeed(m), 0.0f, 1e-3f) << "no gravity while it floats";
    rigAt(2, true);
    frames(3);
    EXPECT_TRUE(m->canFly);
    EXPECT_EQ(flyEvents, 1);
    EXPECT_NEAR(riseSpeed(m), 1.5f, 0.05f) << "0.5 per balloon";
    m->baloons[0]->Explode(); // shot down before the pass
    seconds(0.15f);
    EXPECT_NEAR(riseSpeed(m), 1.0f, 0.05f) << "each lost balloon slows it";
    EXPECT_EQ(m->baloons.size(), 2u);
    EXPECT_EQ(flyEvents, 1) << "raised once";
}

TEST_F(SpecialCharactersTest, AsTheRigPassesTheBalloonsBurstOneByOneAndTheManFallsAndLands) {
    GX_FlyingMan* m = flyingMan(2, 3);
    int fallFrames = 0, landings = 0;
    m->fallEvent.addListener([&] { ++fallFrames; });
    m->onGroundEvent.addListener([&] { ++landings; });
    // Set here so that the landing can be seen to clear it.
    m->canSee = true;
    rigAt(2, false);
    seconds(0.5f);
    rigAt(3, true); // the rig leaves the figure's stop
    // The man drops popped balloons from his own list, so a copy keeps the indices 0, 1 and 2
    // fixed for the checks.
    std::vector<Ref<GX_Baloon>> balloons = m->baloons;
    frames(1);
    EXPECT_TRUE(m->cameraFocused);
    // Popped at 0.05, 0.15, 0.25 s: one a tenth of a second after the other.
    seconds(0.1f);
    EXPECT_TRUE(balloons[0]->isExplode);
    EXPECT_FALSE(balloons[1]->isExplode);
    seconds(0.1f);
    EXPECT_TRUE(balloons[1]->isExplode);
    EXPECT_FALSE(balloons[2]->isExplode);
    seconds(0.2f);
    EXPECT_TRUE(balloons[2]->isExplode);
    EXPECT_TRUE(m->fall);
    frames(2);
    EXPECT_NEAR(riseSpeed(m), -4.0f, 0.3f) << "falling at fallSpeed";
    // Falling began some frames ago, so the count is compared with a fresh starting value.
    const int fallen = fallFrames;
    frames(5);
    EXPECT_EQ(fallFrames, fallen + 5) << "the fall event comes every frame";
    // Six units at 4 a second take 1.5 s, and any height gained while rising adds to that; the
    // limit of 4 s leaves room for both.
    ASSERT_TRUE(runUntil([&] { return m->onGround; }, 4.0f));
    EXPECT_EQ(landings, 1);
    EXPECT_FALSE(m->canSee);
    seconds(0.5f);
    EXPECT_EQ(landings, 1) << "it dances once";
}

// With no balloons left the man falls before the rig reaches him. The later pass still sets
// cameraFocused, but there is nothing left to burst.
TEST_F(SpecialCharactersTest, AFlyingManWhoseBalloonsAreAllShotFallsOnItsOwn) {
    GX_FlyingMan* m = flyingMan(4, 2);
    rigAt(2, true);
    frames(2);
    for (auto& b : m->baloons) b->Explode();
    seconds(0.2f);
    EXPECT_TRUE(m->fall);
    EXPECT_EQ(m->baloonCount, 0.0f);
    rigAt(5, true);
    frames(2);
    EXPECT_TRUE(m->cameraFocused);
    EXPECT_TRUE(m->baloons.empty()) << "no burst sequence at the pass";
}

class HostageTest : public SpecialCharactersTest {
protected:
    // Each added state is named after its trigger, so currentState() tells which trigger the
    // hostage fired. Idle has no trigger and means that none has been taken up yet.
    static Animator* animator(GameObject* on, std::initializer_list<const char*> triggers) {
        auto* a = on->addComponent<Animator>();
        a->defaultState = "Idle";
        a->states.push_back(AnimatorState{.name = "Idle"});
        for (const char* t : triggers) a->states.push_back(AnimatorState{.name = t, .trigger = t});
        return a;
    }
};

// A hostage with positionIndex 2 is taken through three settings: (2, true) does nothing, (3,
// false) brings the call for help and (3, true) the cheer. The last two differ just in the moving
// flag.
TEST_F(HostageTest, AHostageAsksForHelpAtItsStopAndCheersWhenTheRigMovesOn) {
    GameObject* go = createObject("Hostage");
    go->transform()->setPosition({2, 0, 4});
    go->addComponent<BoxCollider>()->size = Vec3(0.5f, 1.7f, 0.4f);
    Animator* figure = animator(go, {"Victory", "Hit"});
    Animator* bubble = animator(createObject("Bubble", go->transform()), {"showHelp", "showThankYou"});
    auto* h = go->addComponent<GX_Hostage>();
    h->positionIndex = 2;
    h->hostageAnimator = figure;
    h->chatAnimator = bubble;
    rigAt(2, true);
    frames(3);
    EXPECT_FALSE(h->entryChatShowed) << "the rig is still on its way";
    rigAt(3, false);
    frames(3);
    EXPECT_TRUE(h->entryChatShowed);
    EXPECT_EQ(bubble->currentState(), "showHelp");
    EXPECT_FALSE(h->victory);
    rigAt(3, true);
    frames(3);
    EXPECT_TRUE(h->victory);
    EXPECT_EQ(figure->currentState(), "Victory");
    EXPECT_EQ(bubble->currentState(), "showThankYou");
    // rigAt() set this to true and the rig's own movement is disabled, so it is the hostage's
    // reaction that stopped it.
    EXPECT_FALSE(rigMovement()->move) << "the rig looks at it for a moment";
}

TEST_F(HostageTest, AShotHostageFlinchesAndIsCountedAsAMistake) {
    GameObject* go = createObject("Hostage");
    go->transform()->setPosition({0, 1, 3});
    go->addComponent<BoxCollider>()->size = Vec3(0.5f, 1.7f, 0.4f);
    auto* h = go->addComponent<GX_Hostage>();
    h->hostageAnimator = animator(go, {"Victory", "Hit"});
    h->positionIndex = 3;
    frames(2);
    // The projectile's sphere reaches z 2.65 and the hostage's box begins at 2.8, so the contact
    // comes from the call on the next line.
    Rope* r = projectile({0, 1, 2.5f});
    r->onTriggerEnter(*go->getComponent<Collider>());
    EXPECT_TRUE(r->hit) << "the shot stops at the hostage";
    EXPECT_EQ(h->hitsTaken, 1);
    // The hit count changes within the call, but the animator is given a frame to take up the
    // trigger.
    frames(1);
    EXPECT_EQ(h->hostageAnimator->currentState(), "Hit");
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(SpecialCharactersTest, AProjectileKnocksTheTargetFigureAwayOnce) {
    // Built switched off, so that it wakes with its fields set, as a level's objects do.
    GameObject* go = createObject("Target");
    go->setActive(false);
    go->transform()->setPosition({0, 0, 6});
    GameObject* figure = createObject("Figure", go->transform());
    figure->transform()->setLocalPosition({0, 1, 0});
    figure->addComponent<BoxCollider>()->size = Vec3(0.4f, 1.2f, 0.3f);
    auto* body = figure->addComponent<RigidBody>();
    body->isKinematic = true;
    GameObject* key = createObject("Key", go->transform());
    // The projectile strikes this tagged collider rather than the figure's own, while the body
    // that gets pushed is the figure's.
    key->tag = "PandollKey";
    key->transform()->setLocalPosition({0, 1, 0});
    key->addComponent<BoxCollider>()->size = Vec3(0.5f);
    GameObject* line = createObject("Line", go->transform());
    auto* lineRenderer = line->addComponent<MeshRenderer>();
    lineRenderer->mesh = Mesh::primitive("box");
    auto shared = std::make_shared<Material>();
    lineRenderer->materials.push_back(shared);
    auto* target = go->addComponent<Pandoll>();
    target->lineQuad = line;
    target->offset = Vec2(0, 1);
    target->ForcePower = 6;
    go->setActive(true);
    frames(2);
    // The test set neither of these: the target filled them in after waking, and the checks below
    // read through the material.
    ASSERT_TRUE(target->rb);
    ASSERT_TRUE(target->material);
    EXPECT_NE(target->material, shared) << "the figure scrolls its own copy of the line's material";
    const float scrolled = target->material->mainTextureOffset.y;
    EXPECT_LT(scrolled, 0.0f) << "the line scrolls";

    Rope* r = projectile({0, 1, 5.5f});
    r->onTriggerEnter(*key->getComponent<Collider>());
    EXPECT_TRUE(r->hit);
    EXPECT_FALSE(target->isActive);
    EXPECT_FALSE(line->activeSelf());
    EXPECT_FALSE(body->isKinematic);
    frames(1);
    EXPECT_NEAR(body->velocity().z, 6.0f, 0.3f) << "pushed along its own forward axis";
    // The offset after the hit is the reference; a line still scrolling would change it within the
    // next five frames.
    const float stopped = target->material->mainTextureOffset.y;
    frames(5);
    EXPECT_EQ(target->material->mainTextureOffset.y, stopped) << "the line stops";

    // Made kinematic again by hand, so that a second knock would show by clearing it. The release
    // at the end comes from the first knock, three seconds on.
    body->setKinematic(true);
    target->Shot(); // a second shot does nothing
    EXPECT_TRUE(body->isKinematic);
    seconds(3.1f);
    EXPECT_FALSE(body->isKinematic) << "let loose again three seconds after the knock";
}

} // namespace
} // namespace rr::test
