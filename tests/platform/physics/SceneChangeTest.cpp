// A scene change lets go of what the physics world kept for the level that went: the records
// and Bullet blocks of a large level are not held for a small one, and what the small level
// needs is kept again as it loads, so that its play still allocates nothing.

#include "PhysicsFixture.h"

#include "app/AllocationCounter.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scenefile/SceneManager.h"

#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rr::test {
namespace {

// A floor and `count` switched-off jointed pairs with a trigger, each a pool's character.
std::string levelOf(int count) {
    std::string s = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string x = std::to_string(3 * (i % 8) - 12), z = std::to_string(3 * (i / 8) - 12);
        s += R"(,
  {"id": "p)" + n + R"(", "name": "P)" + n + R"(", "active": false, "position": [)" + x + ", 1.5, " + z + R"(], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.6, 0.6, 0.6]}}, {"type": "RigidBody", "fields": {"mass": 3}}],
   "children": [
     {"name": "Sensor", "components": [{"type": "SphereCollider", "fields": {"radius": 0.8, "isTrigger": true}}]},
     {"name": "Limb", "position": [0.8, 0, 0], "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.15, "height": 0.8, "direction": 0}},
        {"type": "RigidBody", "fields": {"mass": 1}},
        {"type": "ConfigurableJoint", "fields": {"connectedBody": "#p)" + n + R"(", "anchor": [-0.4, 0, 0],
           "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}}]}]})";
    }
    return s + "\n]}";
}

class PhysicsSceneChangeTest : public PhysicsTest {
protected:
    // Loads a level as the menus do (asked for, loaded at the frame's end) and plays it with
    // its whole pool switched on, then off again.
    void play(int count) {
        bool loaded = false;
        runtime->requestSceneChange([&] { loaded = SceneManager::loadFromString(levelOf(count), "level"); });
        steps(1);
        ASSERT_TRUE(loaded) << SceneManager::lastError();
        switchPool(count, true);
        steps(20);
        ASSERT_EQ(runtime->system<PhysicsWorld>().stats().bodies, 2 * count) << "the whole pool in the world";
        switchPool(count, false);
        steps(2);
    }
    void switchPool(int count, bool on) {
        for (GameObject* go : runtime->allObjects())
            if (go && go->name.size() > 1 && go->name[0] == 'P' && std::stoi(go->name.substr(1)) < count) go->setActive(on);
    }
};

TEST_F(PhysicsSceneChangeTest, ASmallLevelAfterALargeOneKeepsOnlyWhatItNeeds) {
#if defined(__GLIBC__)
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    auto heapInUse = [] { return std::size_t(mallinfo2().uordblks); };
    play(4);
    play(4); // the small level after itself: what it holds once anything first made is made
    const std::size_t small = heapInUse();
    play(96);
    const std::size_t large = heapInUse();
    ASSERT_GT(large, small + 256 * 1024) << "the large level holds more";
    play(4);
    // The large level's records (bodies, colliders, joints with their Bullet objects) and the
    // free blocks behind them went back to the heap. (What stays is the room the world's own
    // lists and Bullet's arrays were given for the large level, about a fifth of it here.)
    const std::size_t after = heapInUse();
    EXPECT_LT(after, small + (large - small) / 3)
        << "in use: " << after << " bytes after the large level; " << small << " after the small one, " << large
        << " with the large one";

    // Trimmed does not mean short: the small level's pool still finds all it needs kept.
    const std::uint64_t before = heapAllocationCount();
    for (int round = 0; round < 2; ++round) {
        switchPool(4, true);
        steps(15);
        switchPool(4, false);
        steps(2);
    }
    EXPECT_EQ(heapAllocationCount() - before, 0u) << "the small level's pool switched on after the change";
#else
    GTEST_SKIP() << "the heap in use is read from glibc";
#endif
}

} // namespace
} // namespace rr::test
