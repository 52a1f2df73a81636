// What the runtime keeps from frame to frame follows the scene loaded: after a large scene is
// replaced by a small one, its lists and the handle table hold room for the small one, and
// handles to the large scene's objects stay missing when the table grows again.

#include "app/AllocationCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/SceneManager.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

using test::RuntimeFixture;

// `count` empty objects (each is two handles: the object and its transform), named "o0" ...
std::string sceneOf(int count) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < count; ++i) s += (i ? "," : "") + std::string(R"({"name": "o)") + std::to_string(i) + R"("})";
    return s + "]}";
}

class SceneChangeStorageTest : public RuntimeFixture {
protected:
    // Loads a scene as the menus do: asked for in one frame, loaded at its end.
    void change(int count, const std::string& name) {
        bool loaded = false;
        runtime->requestSceneChange([&] { loaded = SceneManager::loadFromString(sceneOf(count), name); });
        frames(1);
        ASSERT_TRUE(loaded) << SceneManager::lastError();
    }
};

constexpr int kLarge = 4000, kSmall = 20;

TEST_F(SceneChangeStorageTest, ListsAndHandleTableShrinkToTheSceneLoaded) {
    change(kLarge, "large");
    ASSERT_EQ(runtime->allObjects().size(), std::size_t(kLarge));
    ASSERT_GE(detail::handleSlotRoom(), std::size_t(2 * kLarge));
    // The small scene is built while the large one is alive, so its handles may sit above the
    // large one's; the change after it brings the table down to what is alive.
    change(kSmall, "small");
    EXPECT_EQ(runtime->allObjects().size(), std::size_t(kSmall));
    EXPECT_LE(runtime->allObjects().capacity(), std::size_t(2 * kSmall)) << "the object list kept the large scene's room";
    change(kSmall, "small again");
    EXPECT_LE(detail::handleSlotCount(), std::size_t(4 * kSmall + 8));
    EXPECT_LE(detail::handleSlotRoom(), std::size_t(6 * kSmall + 64)) << "the handle table kept the large scene's room";
}

TEST_F(SceneChangeStorageTest, HandlesToDroppedSlotsStayMissingWhenTheTableGrowsAgain) {
    change(kLarge, "large");
    std::vector<Ref<GameObject>> large;
    for (GameObject* go : runtime->allObjects()) large.emplace_back(go);
    change(kSmall, "small");
    change(kSmall, "small again");
    ASSERT_LT(detail::handleSlotCount(), std::size_t(kLarge)) << "the large scene's slots were dropped";
    // New objects in the slots made again: none may answer to a handle of the old ones.
    change(kLarge, "large again");
    int named = 0;
    for (const Ref<GameObject>& r : large) named += r.get() != nullptr;
    EXPECT_EQ(named, 0) << "handles to the first large scene name objects of the second";
}

TEST_F(SceneChangeStorageTest, ObjectsMadeInPlayAfterTheChangeFindRoom) {
    change(kLarge, "large");
    change(kSmall, "small");
    // Half as many again as the scene holds fit in the room kept: a pool filling up in play.
    const std::size_t room = runtime->allObjects().capacity();
    std::vector<Ref<GameObject>> made;
    for (int i = 0; i < kSmall / 2; ++i) made.emplace_back(runtime->createObject("made"));
    EXPECT_EQ(runtime->allObjects().capacity(), room);
    frames(1);
    for (const Ref<GameObject>& r : made) EXPECT_TRUE(r.get());
}

// Has an update hook, so it is listed in the update list while switched on.
class Ticker : public Component {
public:
    void update() override { ++ticks; }
    int ticks = 0;
};

TEST_F(SceneChangeStorageTest, APoolSwitchedOnAsAnotherGoesOffInOneFrameAfterTheChangeAllocatesNothing) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    change(kLarge, "large");
    change(kSmall, "small");
    // Two pools made after the change fitted the lists: one on, one made switched off.
    constexpr int kPool = 100;
    std::vector<GameObject*> on, off;
    for (int i = 0; i < kPool; ++i) {
        GameObject* a = runtime->createObject("on");
        a->addComponent<Ticker>();
        on.push_back(a);
        GameObject* b = runtime->createObject("off");
        b->setActive(false);
        b->addComponent<Ticker>();
        off.push_back(b);
    }
    frames(2);
    // The first pool's entries stay in the update list as holes until the frame's end, so the
    // list holds both pools at once.
    const std::uint64_t before = heapAllocationCount();
    for (GameObject* go : on) go->setActive(false);
    for (GameObject* go : off) go->setActive(true);
    EXPECT_EQ(heapAllocationCount() - before, 0u) << "a pool switched on as another went off";
    frames(1);
    EXPECT_EQ(off.back()->getComponent<Ticker>()->ticks, 1) << "the pool switched on is updated";
    EXPECT_EQ(on.back()->getComponent<Ticker>()->ticks, 2) << "the pool switched off is not";
}

} // namespace
} // namespace rr
