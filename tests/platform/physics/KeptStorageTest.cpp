// What play does to the physics world over and over allocates nothing once the level is loaded:
// pooled objects with bodies, triggers and joints switched on for the first time and again,
// objects with bodies, colliders and joints destroyed, a jointed compound body reshaped every
// step. The scene comes from a scene file, as a level's does, so that its pool is made and woken
// the way a level's is. Run the game with --alloc-trace to see where a failing frame allocated.

#include "PhysicsFixture.h"

#include "app/AllocationCounter.h"

#include "platform/physics/Joints.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scenefile/SceneManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rr::test {
namespace {

// Awake crates resting on the floor in rows from x = `x`, each a scene object of its own.
std::string crates(int count, int x) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += R"(,
  {"name": "Crate )" + std::to_string(x) + "-" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(x + 2 * (i % 8)) + ", 0.5, " + std::to_string(8 + 2 * (i / 8)) + R"(], "components": [
     {"type": "BoxCollider"}, {"type": "RigidBody", "fields": {"mass": 2}}]})";
    return s;
}

// A pool of `count` switched-off characters of a body, a trigger on a child and a jointed limb
// with a drive, above a floor with a few crates already awake on it. A level's roots are woken
// one at a time in their order: `cratesAfter` more awake crates come after the pool.
std::string poolScene(int count, int cratesAfter = 0) {
    std::string s = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
  {"name": "Crate A", "position": [0, 0.5, 8], "components": [
     {"type": "BoxCollider"}, {"type": "RigidBody", "fields": {"mass": 2}}]},
  {"name": "Crate B", "position": [0, 1.5, 8], "components": [
     {"type": "BoxCollider"}, {"type": "RigidBody", "fields": {"mass": 2}}]})";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string x = std::to_string(3 * (i % 6) - 8), z = std::to_string(3 * (i / 6) - 8);
        s += R"(,
  {"id": "pooled-)" + n + R"(", "name": "Pooled )" + n + R"(", "active": false, "position": [)" + x + ", 1.5, " + z +
             R"(], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.6, 0.6, 0.6]}}, {"type": "RigidBody", "fields": {"mass": 3}}],
   "children": [
     {"name": "Sensor", "components": [{"type": "SphereCollider", "fields": {"radius": 0.8, "isTrigger": true}}]},
     {"name": "Limb", "position": [0.8, 0, 0], "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.15, "height": 0.8, "direction": 0}},
        {"type": "RigidBody", "fields": {"mass": 1}},
        {"type": "ConfigurableJoint", "fields": {
           "connectedBody": "#pooled-)" + n + R"(", "anchor": [-0.4, 0, 0],
           "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
           "angularXDrive": {"positionSpring": 200, "maximumForce": 500}}}]}]})";
    }
    s += crates(cratesAfter, 20);
    s += "\n]}";
    return s;
}

class KeptStorageTest : public PhysicsTest {
protected:
    // Heap allocations made by `play`, with the sites printed when there are any.
    template <class F>
    std::uint64_t allocationsOf(F&& play) {
        const bool tracing = AllocationTrace::available();
        if (tracing) {
            AllocationTrace::enable();
            AllocationTrace::beginFrame();
        }
        const std::uint64_t before = heapAllocationCount();
        play();
        const std::uint64_t allocations = heapAllocationCount() - before;
        if (tracing) {
            AllocationTrace::commitFrame();
            if (allocations > 0) AllocationTrace::print(stdout, 5);
        }
        return allocations;
    }

    GameObject* pooled(int i) { return objectNamed("Pooled " + std::to_string(i)); }

    GameObject* objectNamed(const std::string& name) {
        for (GameObject* go : runtime->allObjects())
            if (go && go->name == name) return go;
        return nullptr;
    }
};

constexpr int kPool = 24;

TEST_F(KeptStorageTest, PooledObjectsSwitchedOnForTheFirstTimeAndAgainAllocateNothing) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    ASSERT_TRUE(SceneManager::loadFromString(poolScene(kPool), "pool")) << SceneManager::lastError();
    ASSERT_NE(pooled(kPool - 1), nullptr);
    steps(20); // the crates settle: the world's own lists have what a quiet step needs
    const PhysicsWorld& world = runtime->system<PhysicsWorld>();
    const int quiet = world.stats().bodies;

    const std::uint64_t allocations = allocationsOf([&] {
        // Never in the world before: their first entry comes from what the load kept.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < kPool; ++i) pooled(i)->setActive(true);
            steps(15);
            EXPECT_EQ(world.stats().bodies, quiet + 2 * kPool) << "every body of the pool is in the world";
            EXPECT_EQ(world.stats().constraints, 2 * kPool) << "each limb's lock and drive";
            for (int i = 0; i < kPool; ++i) pooled(i)->setActive(false);
            steps(2);
        }
    });
    EXPECT_EQ(allocations, 0u) << "switching a pool of jointed bodies with triggers on and off";
    EXPECT_EQ(world.stats().bodies, quiet);
}

// The level's objects woken after the pool enter the world at once and take the spare records
// the pool's commit made; the pool still finds one for each of its bodies, colliders and joints
// when it is first switched on.
TEST_F(KeptStorageTest, APoolWokenBeforeTheRestOfTheLevelStillFindsItsRecords) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    constexpr int kAfter = 3 * kPool; // more bodies and colliders than the pool has
    ASSERT_TRUE(SceneManager::loadFromString(poolScene(kPool, kAfter), "pool first")) << SceneManager::lastError();
    ASSERT_NE(objectNamed("Crate 20-" + std::to_string(kAfter - 1)), nullptr);
    steps(40);
    const PhysicsWorld& world = runtime->system<PhysicsWorld>();
    const int quiet = world.stats().bodies;
    ASSERT_EQ(quiet, 2 + kAfter);

    const std::uint64_t allocations = allocationsOf([&] {
        for (int i = 0; i < kPool; ++i) pooled(i)->setActive(true);
        steps(15);
    });
    EXPECT_EQ(allocations, 0u) << "a pool woken before the objects that took its spare records";
    EXPECT_EQ(world.stats().bodies, quiet + 2 * kPool);
    EXPECT_EQ(world.stats().constraints, 2 * kPool);
}

// A pin kept switched off with its welds, as a wall keeps its nails: switched on, it welds to
// more bodies than a body's joint list starts with room for.
TEST_F(KeptStorageTest, AKeptPinWeldingWithAllItsJointsAllocatesNothing) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    constexpr int kWelds = 10;
    std::string scene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})";
    scene += crates(kWelds, 0);
    scene += R"(,
  {"name": "Pin", "active": false, "position": [4, 3, 8], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 0.2]}}, {"type": "RigidBody", "fields": {"mass": 0.5}})";
    for (int k = 0; k < kWelds; ++k) scene += R"(,
     {"type": "FixedJoint", "enabled": false})";
    scene += "]}\n]}";
    ASSERT_TRUE(SceneManager::loadFromString(scene, "pin")) << SceneManager::lastError();
    GameObject* pin = objectNamed("Pin");
    ASSERT_NE(pin, nullptr);
    steps(20);
    const PhysicsWorld& world = runtime->system<PhysicsWorld>();
    std::vector<FixedJoint*> welds;
    pin->getComponents(welds);
    ASSERT_EQ(welds.size(), std::size_t(kWelds));

    const std::uint64_t allocations = allocationsOf([&] {
        pin->setActive(true);
        for (int k = 0; k < kWelds; ++k) {
            welds[std::size_t(k)]->connectedBody = objectNamed("Crate 0-" + std::to_string(k))->getComponent<RigidBody>();
            welds[std::size_t(k)]->setEnabled(true);
        }
        steps(10);
    });
    EXPECT_EQ(allocations, 0u) << "a kept pin welding to every body it holds";
    EXPECT_EQ(world.stats().constraints, kWelds);
    EXPECT_TRUE(std::all_of(welds.begin(), welds.end(), [](const FixedJoint* j) { return j->isConnected(); }));
}

// A blast's overlap query reaching every crate of a crowd at its first going off: the world's
// list of colliders met has room for every collider in it, and lists each once however many
// points it meets the sphere in.
TEST_F(KeptStorageTest, AnOverlapReachingTheWholeCrowdAllocatesNothing) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    constexpr int kCrates = 120;
    std::string scene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})";
    scene += crates(kCrates, 0);
    scene += "\n]}";
    ASSERT_TRUE(SceneManager::loadFromString(scene, "crowd")) << SceneManager::lastError();
    steps(20);
    std::vector<Collider*> reached;
    reached.reserve(kCrates + 1);

    const std::uint64_t allocations = allocationsOf([&] {
        Physics::overlapSphere(Vec3(7, 0.5f, 22), 40.0f, LayerMask::everything(), reached);
    });
    EXPECT_EQ(allocations, 0u) << "an overlap query reaching more colliders than ever before";
    EXPECT_EQ(reached.size(), std::size_t(kCrates + 1)) << "every crate and the floor, each once";
}

TEST_F(KeptStorageTest, DestroyingObjectsWithBodiesCollidersAndJointsAllocatesNothing) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    ASSERT_TRUE(SceneManager::loadFromString(poolScene(kPool), "pool")) << SceneManager::lastError();
    for (int i = 0; i < kPool; ++i) pooled(i)->setActive(true);
    steps(20); // in the world, touching the floor, joints built, pairs made
    const PhysicsWorld& world = runtime->system<PhysicsWorld>();
    ASSERT_EQ(world.stats().constraints, 2 * kPool);

    const std::uint64_t allocations = allocationsOf([&] {
        // Half at the frame's end, as the game destroys; the rest at once, limbs first (a
        // joint whose connected body is gone), then their owners.
        for (int i = 0; i < kPool / 2; ++i) destroy(pooled(i));
        steps(2);
        for (int i = kPool / 2; i < kPool; ++i) destroyImmediate(pooled(i)->transform()->find("Limb")->gameObject());
        steps(2);
        for (int i = kPool / 2; i < kPool; ++i) destroyImmediate(pooled(i));
        steps(5);
    });
    EXPECT_EQ(allocations, 0u) << "destroying bodies, colliders, triggers and joints";
    EXPECT_EQ(world.stats().constraints, 0);
    EXPECT_EQ(world.stats().bodies, 2) << "the crates are left";
    EXPECT_EQ(pooled(0), nullptr);
}

TEST_F(KeptStorageTest, AJointedCompoundBodyReshapedEveryStepAllocatesNothing) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    // A body of two colliders (a compound) whose object grows and shrinks every step, jointed
    // to a limb: its shape, centre of mass and the joint's frames are placed again each step.
    ASSERT_TRUE(SceneManager::loadFromString(R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
  {"id": "trunk", "name": "Trunk", "position": [0, 2, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.6, 1, 0.4]}},
     {"type": "SphereCollider", "fields": {"radius": 0.3, "center": [0, 0.8, 0]}},
     {"type": "RigidBody", "fields": {"mass": 5}}],
   "children": [{"name": "Arm", "position": [0.7, 0.3, 0], "components": [
     {"type": "CapsuleCollider", "fields": {"radius": 0.1, "height": 0.7, "direction": 0}},
     {"type": "RigidBody", "fields": {"mass": 1}},
     {"type": "ConfigurableJoint", "fields": {"connectedBody": "#trunk", "anchor": [-0.35, 0, 0],
        "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}}]}]}
]})",
                                             "reshape"))
        << SceneManager::lastError();
    Transform* trunk = objectNamed("Trunk")->transform();
    const PhysicsWorld& world = runtime->system<PhysicsWorld>();
    auto grow = [&](int step) {
        const float s = 1.0f + 0.3f * float(step % 10) / 10.0f;
        trunk->setLocalScale(Vec3(s));
    };
    for (int step = 0; step < 30; ++step) { // every size once: the lists reach their length
        grow(step);
        steps(1);
    }
    const long buildsBefore = world.stats().bodyBuilds;
    const std::uint64_t allocations = allocationsOf([&] {
        for (int step = 30; step < 150; ++step) {
            grow(step);
            steps(1);
        }
    });
    EXPECT_EQ(allocations, 0u) << "reshaping a jointed compound body in place";
    EXPECT_EQ(world.stats().bodyBuilds, buildsBefore) << "reshaped in place, never made again";
    EXPECT_TRUE(objectNamed("Arm")->getComponent<ConfigurableJoint>()->isConnected());
}

// A level of `count` jointed characters switched on from the start (each a body with a box, a
// limb with a capsule on a driven joint) and one switched off, spread over a floor, all under one
// root, so that they are woken at once, as a level's groups are.
std::string crowdScene(int count) {
    std::string s = R"({"objects": [{"name": "Crowd", "children": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
  {"name": "Switched Off", "active": false, "components": [
     {"type": "BoxCollider"}, {"type": "RigidBody"}]})";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string x = std::to_string(4 * (i % 15) - 30), z = std::to_string(4 * (i / 15) - 30);
        s += R"(,
  {"id": "walker-)" + n + R"(", "name": "Walker )" + n + R"(", "position": [)" + x + ", 0.4, " + z +
             R"(], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.6, 0.6, 0.6]}}, {"type": "RigidBody", "fields": {"mass": 3}}],
   "children": [
     {"name": "Limb", "position": [0.8, 0, 0], "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.15, "height": 0.8, "direction": 0}},
        {"type": "RigidBody", "fields": {"mass": 1}},
        {"type": "ConfigurableJoint", "fields": {
           "connectedBody": "#walker-)" + n + R"(", "anchor": [-0.4, 0, 0],
           "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
           "angularXDrive": {"positionSpring": 200, "maximumForce": 500}}}]}]})";
    }
    s += "\n]}]}";
    return s;
}

// A level before it: one body of `count` balls lying on the floor, so that many contacts are
// solved at once (the islands' lists grow to hold them, and keep that room) with few blocks of
// the sizes a crowd takes.
std::string rakeScene(int count) {
    std::string s = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
  {"name": "Rake", "position": [0, 0.25, 0], "components": [{"type": "RigidBody", "fields": {"mass": 50}}],
   "children": [)";
    for (int i = 0; i < count; ++i) {
        const std::string x = std::to_string(0.5f * float(i % 20)), z = std::to_string(0.5f * float(i / 20));
        s += std::string(i ? "," : "") + R"(
     {"name": "Ball", "position": [)" + x + ", 0, " + z +
             R"(], "components": [{"type": "SphereCollider", "fields": {"radius": 0.25}}]})";
    }
    s += "]}\n]}";
    return s;
}

TEST_F(KeptStorageTest, ALevelSwitchedOnFromTheStartEntersBulletWithoutAllocating) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    ASSERT_TRUE(SceneManager::loadFromString(rakeScene(400), "rake")) << SceneManager::lastError();
    steps(10);
    // The next level's objects are in the world as its tree is committed, but enter Bullet only
    // at its first step: their proxies, tree nodes, shapes, constraints and constraint lists
    // (more than the free lists keep for anything uncounted, and than the level before left)
    // must have been kept for them all the same.
    constexpr int kWalkers = 150;
    ASSERT_TRUE(SceneManager::loadFromString(crowdScene(kWalkers), "crowd")) << SceneManager::lastError();
    const PhysicsWorld& world = runtime->system<PhysicsWorld>();
    const std::uint64_t allocations = allocationsOf([&] { steps(3); });
    EXPECT_EQ(allocations, 0u) << "the first steps of a level switched on from the start";
    EXPECT_EQ(world.stats().bodies, 2 * kWalkers);
    EXPECT_EQ(world.stats().constraints, 2 * kWalkers) << "each limb's lock and drive";
}

// `count` compound bodies (two boxes each, as a barrel with its lid or a piece of a structure is)
// held in the air in rows, above a floor they all land on together.
std::string compoundRain(int count) {
    std::string s = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})";
    for (int i = 0; i < count; ++i) {
        const std::string x = std::to_string(3 * (i % 10) - 15), z = std::to_string(3 * (i / 10) - 15);
        s += R"(,
  {"name": "Lidded )" + std::to_string(i) + R"(", "position": [)" + x + ", 1.5, " + z + R"(], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.8, 0.8, 0.8]}}, {"type": "RigidBody", "fields": {"mass": 2}}],
   "children": [
     {"name": "Lid", "position": [0, 0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.9, 0.2, 0.9]}}]}]})";
    }
    s += "\n]}";
    return s;
}

TEST_F(KeptStorageTest, ManyCompoundBodiesLandingTogetherAllocateNothing) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    // More compound pairs made in one step than the free lists keep for anything uncounted: each
    // compound pair makes its own traversal stack at its first test, as the bodies land.
    constexpr int kBodies = 60;
    ASSERT_TRUE(SceneManager::loadFromString(compoundRain(kBodies), "rain")) << SceneManager::lastError();
    steps(2); // the bodies are built, still in the air
    const std::uint64_t allocations = allocationsOf([&] { steps(60); });
    EXPECT_EQ(allocations, 0u) << "compound bodies landing on the floor";
    const GameObject* last = objectNamed("Lidded " + std::to_string(kBodies - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_LT(last->transform()->position().y, 1.0f) << "it fell and landed";
}

} // namespace
} // namespace rr::test
