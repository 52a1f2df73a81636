// Category pools: start-up copies, fetch, growth, reuse, self-destroyed entries, the survivor.

#include "platform/core/Runtime.h"
#include "platform/scenefile/SceneLoader.h"
#include "services/GX_ObjectPooler.h"
#include "support/RuntimeFixture.h"

namespace rr {
namespace {

using test::RuntimeFixture;
using Type = ObjectPoolerInfo::ObjectType;

// Builds one pooler with a single category and a bare template, then follows the list of pooled
// objects through start-up, fetching, growth and destruction. An object counts as free while it is
// inactive, so the tests take one by activating it and give it back by deactivating it. The pooler
// keeps itself in a static Instance and outlives a scene reset, which the survivor test depends
// on.
class ObjectPoolerTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        std::string err;
        blueprint = Resources::templateFromString("PoolThing", R"({"name": "PoolThing"})", err);
        ASSERT_TRUE(blueprint) << err;
    }
    // The pooler starts as a child of another object, so that the start-up test can see it move to
    // the scene root.
    GX_ObjectPooler* makePooler(int amount) {
        GameObject* holder = runtime->createObject("holder");
        GameObject* go = runtime->createObject("Pooler", holder->transform());
        go->setActive(false); // configure before awake, as a scene file would
        auto* p = go->addComponent<GX_ObjectPooler>();
        ObjectPoolerInfo info;
        info.type = Type::Bullet_1;
        info.blueprint = blueprint;
        info.amount = amount;
        p->objects.push_back(info);
        // Activation is what starts the pooler, and it fills its pools from the objects list at
        // that point. The entry therefore has to be in the list before this line.
        go->setActive(true);
        return p;
    }
    TemplateRef blueprint;
};

TEST_F(ObjectPoolerTest, StartUpMakesInactiveCopiesUnderACategoryHolder) {
    GX_ObjectPooler* p = makePooler(3);
    EXPECT_EQ(GX_ObjectPooler::Instance.get(), p);
    EXPECT_EQ(p->transform()->parent(), nullptr) << "the pooler moves to the scene root";
    EXPECT_EQ(p->gameObject()->scene(), &runtime->persistentScene());
    ASSERT_EQ(p->objectedPooled[Type::Bullet_1].size(), 3u);
    Transform* holder = p->objects[0].parent.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject()->name, "PoolThing");
    EXPECT_EQ(holder->childCount(), 3);
    for (auto& obj : p->objectedPooled[Type::Bullet_1]) EXPECT_FALSE(obj->activeSelf());
}

TEST_F(ObjectPoolerTest, FetchReturnsInactiveGrowsByOneWhenExhaustedAndReuses) {
    GX_ObjectPooler* p = makePooler(3);
    std::vector<GameObject*> used;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = p->GetObject(Type::Bullet_1);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->activeSelf()) << "fetched objects are handed out inactive";
        o->setActive(true);
        used.push_back(o);
    }
    // With three objects active the pool is exhausted, so one of these calls adds a fourth. The
    // other finds that fourth still inactive and returns it again, which leaves the size at 4
    // rather than 5.
    EXPECT_EQ(p->GetObject(Type::Bullet_1), p->GetObject(Type::Bullet_1)) << "fetching alone does not use up an object";
    GameObject* fourth = p->GetObject(Type::Bullet_1);
    EXPECT_EQ(p->objectedPooled[Type::Bullet_1].size(), 4u);
    EXPECT_EQ(std::count(used.begin(), used.end(), fourth), 0);
    fourth->setActive(true);

    used[1]->setActive(false); // back to the pool
    // Entries 0, 2 and 3 are still active, so the scan can only settle on this one.
    EXPECT_EQ(p->GetObject(Type::Bullet_1), used[1]);
    EXPECT_EQ(p->objectedPooled[Type::Bullet_1].size(), 4u);
}

TEST_F(ObjectPoolerTest, ADestroyedEntryIsReplacedWhenAScanReachesIt) {
    GX_ObjectPooler* p = makePooler(2);
    GameObject* first = p->GetObject(Type::Bullet_1);
    first->setActive(true);
    // Leaves a dead reference in slot 0 while slot 1 still holds a free copy. The scan meets slot
    // 0 first and refills it in place, so the size stays 2.
    destroyImmediate(first);
    GameObject* fresh = p->GetObject(Type::Bullet_1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(p->objectedPooled[Type::Bullet_1][0].get(), fresh);
    EXPECT_EQ(fresh->transform()->parent(), p->objects[0].parent.get());
    EXPECT_EQ(p->objectedPooled[Type::Bullet_1].size(), 2u);
}

// Asking for a category without a pool gives null from all three lookups, so callers have to check
// the result.
TEST_F(ObjectPoolerTest, UnconfiguredCategoryYieldsNothing) {
    GX_ObjectPooler* p = makePooler(1);
    EXPECT_EQ(p->GetObject(Type::Good_Text), nullptr);
    EXPECT_EQ(p->ResizePoolSize(Type::Good_Text), nullptr);
    EXPECT_EQ(p->FindCatagory(Type::Good_Text), nullptr);
}

TEST_F(ObjectPoolerTest, ASecondPoolerDestroysItselfAndTheFirstKeepsServing) {
    GX_ObjectPooler* first = makePooler(2);
    GameObject* fromFirst = first->GetObject(Type::Bullet_1);
    runtime->resetActiveScene("next level", 1);
    GX_ObjectPooler* second = makePooler(5);
    // The reference turns false when its object is destroyed, whereas the raw pointer would dangle
    // after the next frame.
    Ref<GX_ObjectPooler> secondRef(second);
    frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GX_ObjectPooler::Instance.get(), first);
    // The object was never activated, so it is still the first free one and comes back again. This
    // shows that the old pool survived the scene reset.
    EXPECT_EQ(GX_ObjectPooler::Instance->GetObject(Type::Bullet_1), fromFirst);
}

TEST_F(ObjectPoolerTest, DeactivateAfterTimeReturnsTheObject) {
    GX_ObjectPooler* p = makePooler(1);
    GameObject* o = p->GetObject(Type::Bullet_1);
    o->setActive(true);
    p->DestroyAfterTime(o, 2.0f);
    // Stops just short of the 2 s delay; the next step takes the total to 2.1 s, just past it.
    seconds(1.9f);
    EXPECT_TRUE(o->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(Ref<GameObject>(o)) << "deactivated, not destroyed";
}

} // namespace
} // namespace rr
