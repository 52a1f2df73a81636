// Nails: what they collect, when they weld it (0.6 s, or at once on a wall), the enemy marked
// nailed, blood for every part held, and a pinned body that hangs where it was nailed.

#include "game/support/CombatFixture.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/SceneLoader.h"
#include "props/GX_Wall.h"
#include "weapon/AttachedNail.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace rr::test {
namespace {

int countNamed(std::string_view prefix) {
    int n = 0;
    for (Transform* t : findObjectsOfType<Transform>())
        if (t->gameObject()->activeInHierarchy() && t->gameObject()->name.rfind(prefix, 0) == 0) ++n;
    return n;
}

std::vector<FixedJoint*> jointsOf(AttachedNail* nail) {
    std::vector<FixedJoint*> out;
    nail->gameObject()->getComponents(out);
    return out;
}

class NailTest : public CombatFixture {
protected:
    // The real nail template, pointing along +Z.
    AttachedNail* plant(const Vec3& at) {
        GameObject* go = instantiate(Resources::loadTemplate("Nail"), at, math::identity());
        return go ? go->getComponent<AttachedNail>() : nullptr;
    }
    GX_Wall* makeWall(float z) {
        GameObject* go = instantiate(Resources::loadTemplate("BrickWall"), Vec3(0, 1.8f, z), math::identity());
        return go->getComponent<GX_Wall>();
    }
    RigidBody* looseBox(const Vec3& at) {
        GameObject* go = createObject("Box");
        go->transform()->setPosition(at);
        go->addComponent<BoxCollider>()->size = Vec3(0.3f);
        auto* b = go->addComponent<RigidBody>();
        b->useGravity = false;
        return b;
    }
};

TEST_F(NailTest, AwayFromAWallItWeldsWhatItHoldsAfterItsDelay) {
    RigidBody* box = looseBox(Vec3(0, 3, 0.3f));
    AttachedNail* nail = plant(Vec3(0, 3, 0));
    seconds(AttachedNail::kAttachDelay - 0.1f);
    EXPECT_TRUE(jointsOf(nail).empty()) << "still collecting";
    EXPECT_EQ(nail->nailedObjects.size(), 1u);
    seconds(0.2f);
    ASSERT_EQ(jointsOf(nail).size(), 1u);
    EXPECT_EQ(jointsOf(nail)[0]->connectedBody.get(), box);
    EXPECT_FALSE(nail->rb->isKinematic) << "the nail is loose once it attaches";
    EXPECT_FALSE(nail->attachedToWall);
    EXPECT_EQ(countNamed("Crack_"), 0) << "no wall, no crack";
}

TEST_F(NailTest, ABodyThatLeavesBeforeThePassIsNotWelded) {
    RigidBody* box = looseBox(Vec3(0, 3, 0.3f));
    AttachedNail* nail = plant(Vec3(0, 3, 0));
    seconds(0.2f);
    ASSERT_EQ(nail->nailedObjects.size(), 1u);
    box->transform()->setPosition(Vec3(5, 3, 0));
    seconds(0.6f);
    EXPECT_TRUE(nail->nailedObjects.empty());
    EXPECT_TRUE(jointsOf(nail).empty());
}

TEST_F(NailTest, AnEnemyAgainstTheWallIsPinnedAtOnceWithBloodForEveryPartHeld) {
    Random::seed(5);
    GX_Wall* wall = makeWall(5.0f); // front face at z = 4.8
    Enemy* e = spawn({0, 0, 4.45f}, 1, R"({"EnemyID": 0, "HeadHP": 9, "BodyHP": 9})");
    frames(3);
    wall->start();
    const Vec3 body = part(e, 1)->transform()->position();
    AttachedNail* nail = plant(Vec3(body.x, body.y, 4.2f));
    // The contacts come with the first physics step, the forced pass before the next one.
    ASSERT_TRUE(runUntil([&] { return nail->attached; }, 0.05f)) << "a wall contact welds at once, not after 0.6 s";
    ASSERT_TRUE(nail->attachedToWall);
    EXPECT_TRUE(e->isNailedToWall);

    // One joint per enemy part held (each once); the wall, collected like any loose body, is
    // joined by the pass and once more as the wall the nail points at.
    RigidBody* wallBody = wall->gameObject()->getComponent<RigidBody>();
    auto tally = [&](int& toWall) {
        std::set<RigidBody*> parts;
        toWall = 0;
        for (FixedJoint* j : jointsOf(nail)) {
            RigidBody* b = j->connectedBody.get();
            if (b == wallBody) ++toWall;
            else {
                EXPECT_TRUE(parts.insert(b).second) << "a body is joined once";
                EXPECT_EQ(b->gameObject()->getComponentInParent<Enemy>(), e);
            }
        }
        return static_cast<int>(parts.size());
    };
    int toWall = 0;
    const int enemyParts = tally(toWall);
    EXPECT_EQ(toWall, 2);
    EXPECT_GE(enemyParts, 2) << "the body and its neighbours lie in the nail's reach";
    EXPECT_EQ(std::count(nail->attachedEnemies.begin(), nail->attachedEnemies.end(), Ref<Enemy>(e)), 1)
        << "the enemy is counted once however many of its parts are held";
    // Every part held splashes 3 or 4 pairs of blood; the nail cracks the wall once (a pair).
    const int blood = countNamed("Blood_");
    EXPECT_GE(blood, 6 * enemyParts);
    EXPECT_LE(blood, 8 * enemyParts);
    EXPECT_EQ(countNamed("Crack_"), 2);
    EXPECT_NE(std::find(wall->objectsToDestroy.begin(), wall->objectsToDestroy.end(), Ref<GameObject>(nail->gameObject())),
              wall->objectsToDestroy.end());

    // A second wall contact adds no joint for bodies already held, only a further wall joint.
    nail->onTriggerEnter(*wall->gameObject()->getComponent<BoxCollider>());
    frames(3);
    EXPECT_EQ(tally(toWall), enemyParts);
    EXPECT_EQ(toWall, 3);
}

TEST_F(NailTest, APinnedBodyHangsOnTheNailWhileAFreeOneFalls) {
    GX_Wall* wall = makeWall(5.0f);
    Enemy* pinned = spawn({0, 0, 4.45f}, 1, R"({"EnemyID": 0, "HeadHP": 9, "BodyHP": 9})");
    Enemy* free = spawn({-2.2f, 0, 4.45f}, 1, R"({"EnemyID": 0, "HeadHP": 9, "BodyHP": 9})");
    frames(3);
    wall->start();
    const Vec3 body = part(pinned, 1)->transform()->position();
    AttachedNail* nail = plant(Vec3(body.x, body.y, 4.2f));
    ASSERT_TRUE(runUntil([&] { return nail->attached; }, 0.05f));
    ASSERT_TRUE(pinned->isNailedToWall);
    // Both go limp: the free one drops, the pinned one stays on the nail.
    pinned->MassiveImpact();
    free->MassiveImpact();
    const float freeStart = part(free, 1)->transform()->position().y;
    seconds(3.0f);
    EXPECT_LT(math::distance(part(pinned, 1)->transform()->position(), body), 0.25f);
    EXPECT_LT(part(free, 1)->transform()->position().y, freeStart - 0.4f) << "the control case falls";
    EXPECT_FALSE(free->isNailedToWall);
}

} // namespace
} // namespace rr::test
