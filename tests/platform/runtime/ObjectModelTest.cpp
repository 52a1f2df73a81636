// Hook order, activation cascade, destruction and handles.

#include "platform/core/Runtime.h"
#include "support/RuntimeFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace rr {
namespace {

using test::RuntimeFixture;
using ::testing::ElementsAre;

// Checks the order in which the runtime calls component hooks, and how activation, enabling,
// destruction and scene changes drive them. Recorder appends a tagged string to this list when a
// hook runs; a test acts on objects, advances time with tick, frames or seconds, and compares the
// list with the expected sequence. The list is global and outlives a single test, so SetUp empties
// it, and many tests clear it again just before the step they examine. Ref handles are used where
// a test must see that an object or component is gone.
std::vector<std::string> g_calls;

// Records every hook with its name.
class Recorder : public Component {
public:
    // Read when a hook runs, not when the component is added, so changing it renames later entries
    // only.
    std::string tag_ = "R";
    void awake() override { g_calls.push_back(tag_ + ".awake"); }
    void onEnable() override { g_calls.push_back(tag_ + ".enable"); }
    void onDisable() override { g_calls.push_back(tag_ + ".disable"); }
    void start() override { g_calls.push_back(tag_ + ".start"); }
    void update() override { g_calls.push_back(tag_ + ".update"); }
    void fixedUpdate() override { g_calls.push_back(tag_ + ".fixed"); }
    void lateUpdate() override { g_calls.push_back(tag_ + ".late"); }
    void onApplicationQuit() override { g_calls.push_back(tag_ + ".quit"); }
    void onDestroy() override { g_calls.push_back(tag_ + ".destroy"); }
};

// Overrides nothing, so it must not be listed under any frame hook.
class Inert : public Component {};

class ObjectModelTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        g_calls.clear();
    }
    // The object starts active, so awake and enable are already in the list, under the default tag
    // "R", when this returns. Callers that set tag_ afterwards clear the list before comparing.
    Recorder* make(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = runtime->createObject(name, parent);
        Recorder* r = go->addComponent<Recorder>();
        return r;
    }
};

TEST_F(ObjectModelTest, HooksRunInDocumentedOrderAcrossAFrame) {
    GameObject* go = runtime->createObject("a");
    auto* r = go->addComponent<Recorder>();
    // Both hooks run inside addComponent, with no tick. Start is held back until the first frame.
    EXPECT_THAT(g_calls, ElementsAre("R.awake", "R.enable"));
    g_calls.clear();
    // 0.02 s exactly: one physics step in this frame.
    runtime->tick(0.02f);
    EXPECT_THAT(g_calls, ElementsAre("R.start", "R.fixed", "R.update", "R.late"));
    g_calls.clear();
    // The object still takes part in the coming frame: update and late run first, then disable and
    // destroy. The short 0.001 s tick adds too little time for another physics step, hence no
    // "R.fixed".
    destroy(go);
    EXPECT_TRUE(g_calls.empty()) << "destroy takes effect at the end of the frame";
    runtime->tick(0.001f);
    EXPECT_THAT(g_calls, ElementsAre("R.update", "R.late", "R.disable", "R.destroy"));
    (void)r;
}

TEST_F(ObjectModelTest, ComponentsWithoutOverridesAreNotListed) {
    GameObject* go = runtime->createObject("inert");
    go->addComponent<Inert>();
    // The list sizes count components that override the hook, so adding Inert leaves them at 0 and
    // adding Recorder to the same object raises the update list to 1.
    EXPECT_EQ(runtime->updateListSize(), 0u);
    EXPECT_EQ(runtime->fixedUpdateListSize(), 0u);
    go->addComponent<Recorder>();
    EXPECT_EQ(runtime->updateListSize(), 1u);
    EXPECT_EQ(hookMaskOf<Inert>(), 0u);
    // Masking with the three frame hooks leaves out the bits for Recorder's other overrides, which
    // would otherwise break the equality.
    EXPECT_EQ(hookMaskOf<Recorder>() & (kHookUpdate | kHookFixedUpdate | kHookLateUpdate),
              kHookUpdate | kHookFixedUpdate | kHookLateUpdate);
}

TEST_F(ObjectModelTest, PhysicsStepsFollowTheAccumulator) {
    auto* r = make("a");
    // Gets start out of the way. It also leaves 1/60 s in the accumulator, below the 0.02 s step.
    // After 60 more frames the total is 61/60 = 1.0167 s, which gives 50 steps and again leaves
    // 0.0167 s.
    frames(1);
    g_calls.clear();
    // 60 frames of 1/60 s hold 50 physics steps.
    frames(60);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "R.fixed"), 50);
    // A slow frame of 0.1 s (the clamp) runs five steps before the frame's update.
    g_calls.clear();
    // With the 0.0167 s left over, the accumulator holds 0.1167 s: five steps use 0.1 s and the
    // remainder is still too small for a sixth.
    runtime->tick(0.1f);
    EXPECT_THAT(g_calls, ElementsAre("R.fixed", "R.fixed", "R.fixed", "R.fixed", "R.fixed", "R.update", "R.late"));
    (void)r;
}

TEST_F(ObjectModelTest, DeactivationCascadesThroughTheSubtreeParentsFirst) {
    Recorder* parent = make("parent");
    parent->tag_ = "P";
    Recorder* child = make("child", parent->transform());
    child->tag_ = "C";
    Recorder* grandchild = make("grandchild", child->transform());
    grandchild->tag_ = "G";
    frames(1);
    g_calls.clear();

    parent->gameObject()->setActive(false);
    // Only the parent's own flag changed. The descendants are disabled because their effective
    // state follows their ancestors, while the grandchild's activeSelf stays true.
    EXPECT_THAT(g_calls, ElementsAre("P.disable", "C.disable", "G.disable"));
    EXPECT_FALSE(grandchild->gameObject()->activeInHierarchy());
    EXPECT_TRUE(grandchild->gameObject()->activeSelf());

    g_calls.clear();
    frames(1);
    EXPECT_TRUE(g_calls.empty()) << "inactive objects get no frame hooks";

    // A child switched off on its own stays off when the parent comes back.
    child->gameObject()->setActive(false);
    // The child was already inactive through its parent, so switching it off logged nothing. Now
    // its own flag blocks the cascade: only P is enabled, and the grandchild below it stays
    // inactive although its own flag is on.
    parent->gameObject()->setActive(true);
    EXPECT_THAT(g_calls, ElementsAre("P.enable"));
    EXPECT_FALSE(grandchild->gameObject()->activeInHierarchy());
}

TEST_F(ObjectModelTest, AwakeWaitsForFirstActivation) {
    GameObject* holder = runtime->createObject("holder");
    // The holder must be inactive before the recorder is added; otherwise awake would run inside
    // addComponent. Activating the holder later delivers both awake and enable to the component
    // beneath it.
    holder->setActive(false);
    GameObject* inner = runtime->createObject("inner", holder->transform());
    auto* r = inner->addComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    holder->setActive(true);
    EXPECT_THAT(g_calls, ElementsAre("R.awake", "R.enable"));
    g_calls.clear();
    frames(1);
    EXPECT_EQ(g_calls.front(), "R.start");
    (void)r;
}

TEST_F(ObjectModelTest, DisabledComponentIsAwakeButGetsNoHooksUntilEnabled) {
    GameObject* go = runtime->createObject("a");
    // Adding the component to an inactive object leaves time to disable it before awake and enable
    // could run. Activation then shows the split: awake needs only an active object, enable also
    // needs an enabled component.
    go->setActive(false);
    auto* r = go->addComponent<Recorder>();
    r->setEnabled(false);
    go->setActive(true);
    EXPECT_THAT(g_calls, ElementsAre("R.awake"));
    g_calls.clear();
    frames(2);
    EXPECT_TRUE(g_calls.empty());
    r->setEnabled(true);
    frames(1);
    // Two frames have left 0.0333 - 0.02 = 0.0133 s in the accumulator, so this third frame
    // reaches 0.03 s and includes one physics step. Start was still owed and comes right after
    // enable.
    EXPECT_THAT(g_calls, ElementsAre("R.enable", "R.start", "R.fixed", "R.update", "R.late"));
}

TEST_F(ObjectModelTest, StartRunsOnceEvenWhenReEnabled) {
    auto* r = make("a");
    frames(1);
    r->setEnabled(false);
    r->setEnabled(true);
    frames(1);
    // The list is not cleared in this test, so the count covers both frames, before and after the
    // component is switched off and on.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "R.start"), 1);
}

TEST_F(ObjectModelTest, DestroyedObjectsAndComponentsReadAsMissing) {
    GameObject* go = runtime->createObject("a");
    auto* r = go->addComponent<Recorder>();
    GameObject* child = runtime->createObject("child", go->transform());
    Ref<GameObject> goRef(go);
    Ref<Recorder> compRef(r);
    Ref<Transform> childTransform(child->transform());
    EXPECT_TRUE(goRef && compRef && childTransform);

    destroy(go, 0.5f);
    // 0.4 s is short of the 0.5 s delay; the next 0.2 s brings the total to 0.6 s and passes it.
    // From then on the raw pointers go and r must not be used, only the Refs.
    seconds(0.4f);
    EXPECT_TRUE(goRef) << "a delayed destroy waits";
    seconds(0.2f);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(childTransform) << "children go with their parent";
    EXPECT_EQ(runtime->find("child"), nullptr);
}

TEST_F(ObjectModelTest, DestroyingOneComponentLeavesTheObject) {
    GameObject* go = runtime->createObject("a");
    auto* r = go->addComponent<Recorder>();
    Ref<Recorder> ref(r);
    destroyImmediate(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->getComponent<Recorder>(), nullptr);
    // The disable and destroy hooks run inside destroyImmediate without waiting for a frame. No
    // "R.start" appears because the component never lived through a tick.
    EXPECT_THAT(g_calls, ElementsAre("R.awake", "R.enable", "R.disable", "R.destroy"));
}

TEST_F(ObjectModelTest, FindSkipsInactiveObjectsAndFindsTheFirstByType) {
    auto* a = make("first");
    auto* b = make("second");
    // Two components match, and the one created first wins. Once its object is inactive the search
    // passes over it and returns the second.
    EXPECT_EQ(runtime->findObjectOfType<Recorder>(), a);
    a->gameObject()->setActive(false);
    EXPECT_EQ(runtime->findObjectOfType<Recorder>(), b);
    EXPECT_EQ(runtime->find("first"), nullptr);
    EXPECT_EQ(runtime->find("second"), b->gameObject());
}

// A scene singleton publishes itself as a Ref, so the static reads empty once its scene is gone.
class Singleton : public Component {
public:
    static inline Ref<Singleton> instance;
    // Runs during addComponent, so the handle is set as soon as that call returns.
    void awake() override { instance = this; }
};

TEST_F(ObjectModelTest, SingletonInstanceIsMissingAfterItsSceneUnloads) {
    runtime->createObject("manager")->addComponent<Singleton>();
    GameObject* survivor = runtime->createObject("survivor");
    survivor->addComponent<Recorder>();
    // Must be set before the scene is reset, because the reset destroys unmarked objects such as
    // "manager" at once, with no frame in between.
    survivor->dontDestroyOnLoad();
    ASSERT_TRUE(Singleton::instance);
    runtime->resetActiveScene("next", 1);
    EXPECT_FALSE(Singleton::instance);
    EXPECT_NE(runtime->find("survivor"), nullptr) << "objects marked to survive loads stay";
    EXPECT_EQ(&runtime->activeScene(), &runtime->activeScene());
    EXPECT_EQ(runtime->activeScene().name(), "next");
}

TEST_F(ObjectModelTest, ApplicationQuitReachesActiveComponentsThenEverythingIsDestroyed) {
    auto* r = make("a");
    frames(1);
    g_calls.clear();
    runtime->quit();
    // The quit hook comes first, while the component is still enabled. Disable and destroy follow
    // within the same call.
    EXPECT_THAT(g_calls, ElementsAre("R.quit", "R.disable", "R.destroy"));
    (void)r;
}

TEST_F(ObjectModelTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = runtime->createObject("off");
    off->setActive(false);
    auto* r = make("a");
    g_calls.clear();
    // Moving the object changes its effective state at once, so the disable hook runs inside
    // setParent.
    r->transform()->setParent(off->transform());
    EXPECT_THAT(g_calls, ElementsAre("R.disable"));
    EXPECT_FALSE(r->gameObject()->activeInHierarchy());
}

} // namespace
} // namespace rr
