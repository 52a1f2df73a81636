// Barrels, their chain and their blasts: what a blast pushes and how hard, what it does to
// enemies and structures, and balls.

#include "game/props/PropsFixture.h"

#include "enemies/APRController.h"
#include "props/AutoPhysics.h"
#include "props/Ball.h"
#include "props/Barrel.h"
#include "props/Explotion.h"
#include "platform/camera/VirtualCamera.h"
#include "services/GX_CameraManager.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace rr::test {
namespace {

using Type = ObjectPoolerInfo::ObjectType;
const char* kKind = R"({"EnemyID": 0, "HeadHP": 2, "BodyHP": 3, "HandsHP": 2, "FootHP": 2})";

// Makes blasts in two ways: by hitting a barrel, which also tests the chain and the wreck, or
// through blastAt, which asks the game manager for the effect alone where only the push matters.
// The effects come from the shared pool and are counted while active. Pushes are read a few frames
// after the blast, once physics has turned them into velocity.
class ExplosivesTest : public PropsFixture {
protected:
    Barrel* barrel(const std::string& name, const Vec3& at, bool pro = false) {
        GameObject* go = createObject(name);
        go->tag = Barrel::BURREL;
        go->transform()->setPosition(at);
        go->addComponent<CapsuleCollider>();
        auto* b = go->addComponent<Barrel>();
        b->Pro = pro;
        // A separate object and not a child, so the wreck stays in the scene when the barrel's own
        // object is destroyed.
        GameObject* wreck = createObject(name + " Wreck");
        wreck->transform()->setPosition(at);
        wreck->setActive(false);
        b->DesBurrel = wreck;
        return b;
    }
    // A blast effect switched on at `at`, as the game manager places one.
    void blastAt(const Vec3& at, bool pro = false) {
        // BarrelEXP takes a transform for the place, so an empty object supplies it.
        GameObject* holder = createObject("Blast Point");
        holder->transform()->setPosition(at);
        gm()->BarrelEXP(holder->transform(), pro);
    }
};

TEST_F(ExplosivesTest, ABarrelSetsOffTheBarrelsInReachOnceEachInTheSameFrame) {
    // A line 20 apart: the first reaches the second, the second the third; the fourth is out of
    // every barrel's reach.
    std::vector<Barrel*> row = {barrel("B0", {0, 0, 0}), barrel("B1", {20, 0, 0}), barrel("B2", {40, 0, 0}),
                                barrel("Far", {80, 0, 0})};
    // Taken before the hit, because the barrels are destroyed within a frame and the plain
    // pointers in row must not be used after that.
    std::vector<Ref<GameObject>> wrecks, objects;
    for (Barrel* b : row) {
        wrecks.emplace_back(b->DesBurrel.get());
        objects.emplace_back(b->gameObject());
    }
    frames(2);
    row[0]->Hit();
    row[0]->Hit(); // a second hit in the same frame does nothing more
    // No frame has run since Hit(), so the whole chain went off inside that one call.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(row[static_cast<std::size_t>(k)]->exploded) << k;
        EXPECT_TRUE(wrecks[static_cast<std::size_t>(k)]->activeSelf()) << k << ": the wreck shows";
    }
    EXPECT_FALSE(row[3]->exploded);
    EXPECT_EQ(activeEffects(Type::Explosion_Particle), 3) << "one blast per barrel";
    // Each barrel sets off the ones in its reach before its own blast: the furthest first.
    std::vector<float> order;
    // The effects are listed in the order the pool handed them out. B0 calls on B1 and B1 on B2
    // before any of them makes its own blast, so x = 40 comes first and x = 0 last.
    for (auto& fx : GX_ObjectPooler::Instance->objectedPooled[Type::Explosion_Particle])
        if (fx && fx->activeSelf()) order.push_back(fx->transform()->position().x);
    EXPECT_EQ(order, (std::vector<float>{40, 20, 0}));
    frames(1);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(objects[static_cast<std::size_t>(k)]) << k << ": the barrel is gone";
    EXPECT_TRUE(objects[3]);
}

TEST_F(ExplosivesTest, ABarrelSetToGoOffAtTheStartExplodesAfterAFewTenthsOfASecond) {
    Barrel* b = barrel("Starter", {0, 0, 30});
    b->OnStartDest = true;
    // The two readings, at 0.25 and 0.35 s, enclose the moment the barrel goes off.
    seconds(0.25f);
    EXPECT_FALSE(b->exploded);
    seconds(0.1f);
    EXPECT_EQ(activeEffects(Type::Explosion_Particle), 1);
}

TEST_F(ExplosivesTest, AProjectileOnABarrelSetsItOffAndIsSpent) {
    Barrel* b = barrel("Shot", {0, 1, 0}, true);
    frames(2);
    Rope* r = projectile({0, 1, -0.5f});
    r->onTriggerEnter(*b->gameObject()->getComponent<Collider>());
    EXPECT_TRUE(b->exploded);
    EXPECT_TRUE(r->hit);
    EXPECT_FALSE(r->gameObject()->activeSelf());
    EXPECT_EQ(activeEffects(Type::Explosion_Particle_pro), 1) << "a pro barrel makes the pro blast";
}

TEST_F(ExplosivesTest, ThePushFallsOffWithDistanceLiftsAndSparesBodiesWithoutAParent) {
    RigidBody* near = looseBox("Near", {4, 0, 0});
    RigidBody* far = looseBox("Far", {0, 0, 14});
    // A plain blast reaches 20 units, so the box at 14 lies inside and the one at 25 outside.
    RigidBody* outside = looseBox("Outside", {0, 0, -25});
    // As far from the centre as Near, on the other side, so the missing parent and not the
    // distance accounts for its standing still.
    GameObject* orphan = createObject("Orphan");
    orphan->transform()->setPosition({-4, 0, 0});
    orphan->addComponent<BoxCollider>()->size = Vec3(0.5f);
    auto* orphanBody = orphan->addComponent<RigidBody>();
    orphanBody->useGravity = false;
    frames(2);
    blastAt({0, 0, 0});
    frames(2);
    const Vec3 vn = near->velocity(), vf = far->velocity();
    EXPECT_GT(vn.x, 0.0f) << "pushed away from the centre";
    EXPECT_GT(vf.z, 0.0f);
    EXPECT_GT(glm::length(vn), 2.0f * glm::length(vf)) << "4 units out is pushed far harder than 14";
    // Level with the centre, a body is lifted: the push starts 1.5 below it.
    EXPECT_NEAR(vn.y / vn.x, 1.5f / 4.0f, 0.05f);
    // From 1.5 below the centre to a box 14 away, the push rises by only about 1.5 / 14 = 0.11, so
    // just the sign is checked.
    EXPECT_GT(vf.y, 0.0f);
    EXPECT_EQ(glm::length(outside->velocity()), 0.0f) << "out of reach";
    EXPECT_EQ(glm::length(orphanBody->velocity()), 0.0f) << "a body without a parent is not pushed";
}

TEST_F(ExplosivesTest, APlainBlastTakesThePlainValuesAndAProBlastKeepsItsOwn) {
    blastAt({0, 0, 50});
    blastAt({0, 0, 60}, true);
    const Explotion* plain = nullptr;
    const Explotion* pro = nullptr;
    // The conditional picks which of the two pointers to assign, so each blast lands in the one
    // for its kind whatever order the search returns.
    for (Explotion* e : runtime->findObjectsOfType<Explotion>()) (e->pro ? pro : plain) = e;
    ASSERT_TRUE(plain && pro);
    // The pro blast is stronger but shorter: 5000 within 12 units against 3000 within 20.
    EXPECT_EQ(plain->ImpactForce, 3000.0f);
    EXPECT_EQ(plain->ImpactRadius, 20.0f);
    EXPECT_EQ(plain->lift, 1.5f);
    EXPECT_EQ(pro->ImpactForce, 5000.0f);
    EXPECT_EQ(pro->ImpactRadius, 12.0f);
    EXPECT_EQ(pro->lift, 2.0f);
}

TEST_F(ExplosivesTest, APlainBlastStaggersAnEnemyAndAProBlastThrowsItLimp) {
    Enemy* staggered = spawn({10, 0, 0}, 1, kKind);
    Enemy* blown = spawn({-10, 0, 0}, 1, kKind);
    frames(10);
    // The enemy's body may already be moving, so the push is judged by the change in velocity and
    // not by the velocity itself.
    const Vec3 before = part(staggered, partIndex(Part::Body))->velocity();
    blastAt({0, 0.5f, 0});
    frames(2);
    EXPECT_TRUE(staggered->apr->inStress);
    EXPECT_FALSE(staggered->dead);
    EXPECT_GT(part(staggered, partIndex(Part::Body))->velocity().x - before.x, 0.5f) << "its parts are pushed";
    EXPECT_FALSE(blown->dead) << "the blast at 10 units is a plain one";
    EXPECT_TRUE(blown->apr->inStress);

    // Spawned only after the plain blast, so nothing but the pro blast touches it. That one goes
    // off 8 units away, within its reach of 12, while the first two enemies started about 15.6
    // units from it.
    Enemy* third = spawn({0, 0, 20}, 1, kKind);
    frames(10);
    blastAt({0, 0.5f, 12}, true);
    frames(2);
    EXPECT_TRUE(third->_barrelImpact);
    EXPECT_TRUE(third->dead);
    EXPECT_TRUE(third->apr->isRagdoll || third->apr->dead) << "thrown limp";
    // The down count follows the death with a delay. It reaches exactly 1, so the two staggered
    // enemies have not been counted.
    seconds(1.2f);
    EXPECT_EQ(gm()->EnemyDown, 1);
}

TEST_F(ExplosivesTest, AStructureComesLooseOnceAndItsPiecesFade) {
    GameObject* tower = createObject("Tower");
    tower->tag = Explotion::POLE;
    tower->transform()->setPosition({6, 0, 0});
    std::vector<Ref<GameObject>> pieces;
    for (int k = 0; k < 3; ++k) {
        GameObject* piece = createObject("Piece " + std::to_string(k), tower->transform());
        piece->transform()->setLocalPosition({0, 0.5f + k, 0});
        auto* r = piece->addComponent<MeshRenderer>();
        r->mesh = Mesh::primitive("box");
        pieces.emplace_back(piece);
    }
    auto* structure = tower->addComponent<AutoPhysics>();
    frames(2);
    // The pieces were given a renderer and nothing else, so these three bodies were added by
    // AutoPhysics, held kinematic until a blast releases them.
    ASSERT_EQ(structure->rb.size(), 3u);
    for (auto& body : structure->rb) {
        EXPECT_TRUE(body->isKinematic);
        EXPECT_EQ(body->mass, 4.0f);
    }
    blastAt({0, 0.5f, 0});
    frames(2);
    EXPECT_TRUE(structure->Dynamic);
    for (auto& body : structure->rb) EXPECT_FALSE(body->isKinematic);
    EXPECT_GT(structure->rb[0]->velocity().x, 0.5f) << "the pieces fly";
    // A second blast pushes again but releases nothing new.
    structure->rb[2]->setKinematic(true);
    blastAt({0, 0.5f, 0});
    frames(2);
    // This body was made kinematic again by hand after the first blast, so a second release would
    // have cleared it.
    EXPECT_TRUE(structure->rb[2]->isKinematic);
    seconds(5.2f);
    // A piece may have been destroyed or only switched off; either counts as faded.
    for (auto& p : pieces) EXPECT_TRUE(!p || !p->activeSelf()) << "the pieces fade away";
}

TEST_F(ExplosivesTest, ABlastShakesTheLiveCameraForATenthOfASecond) {
    VirtualCamera* cam = runtime->find("VCam")->getComponent<VirtualCamera>();
    auto* noise = cam->gameObject()->addComponent<CameraNoise>();
    // The shake goes to the live camera, so the one carrying the noise has to be made live before
    // the blast.
    GX_CameraManager::instance->ChangeVirtualCamera(cam, true);
    frames(1);
    blastAt({0, 0, 40});
    // Read without running a frame: the blast sets the gain within the call.
    EXPECT_EQ(noise->amplitudeGain, 3.0f);
    seconds(0.15f);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
}

TEST_F(ExplosivesTest, ABallThatRunsIntoAnEnemyBlowsItApart) {
    Enemy* e = spawn({0, 0, 0}, 1, kKind);
    frames(10);
    GameObject* ball = createObject("Ball");
    ball->transform()->setPosition({0, 1.0f, -3});
    ball->addComponent<SphereCollider>()->radius = 0.5f;
    auto* body = ball->addComponent<RigidBody>();
    // Without gravity the ball keeps its height of 1 and runs straight at the enemy.
    body->useGravity = false;
    ball->addComponent<Ball>();
    frames(1);
    // At 12 units a second the 3 units to the enemy take about 0.25 s, well within the one second
    // allowed below.
    body->setVelocity({0, 0, 12});
    ASSERT_TRUE(runUntil([&] { return e->_barrelImpact; }, 1.0f));
    EXPECT_TRUE(e->dead);
}

} // namespace
} // namespace rr::test
