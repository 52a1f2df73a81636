// The cut scenes of the shipped levels: the first scene's order of events and its hand-over to
// the menu through the fade, the second scene's voices and ragdolls, and which scene a level
// with both plays.

#include "game/meta/MetaFixture.h"

#include "app/AllocationCounter.h"

#include "level/FirstCutSceneManager.h"
#include "level/SecondSceneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ui/Graphic.h"
#include "game/support/LevelFixture.h"

namespace rr::test {
namespace {

class CutSceneTest : public MetaFixture {
protected:
    // Loads the level and runs its first frames, leaving its cut scene to the test.
    void loadAtCutScene(int n) {
        const int index = SceneManager::buildIndexOf("Level " + std::to_string(n));
        ASSERT_GE(index, 0);
        ASSERT_TRUE(SceneManager::loadSceneNow(index)) << SceneManager::lastError();
        frames(3);
    }
    float fadeAlpha() const {
        const FadeManager* f = FadeManager::instance.get();
        return f && f->FadeUI ? f->FadeUI->color.a : -1.0f;
    }
    VirtualCamera* vcam() const { return findObjectOfType<VirtualCamera>(); }
    bool startScreenUp() const { return panelShown(UiManager::kStartPanel) && menu()->InitComplete; }
};

TEST_F(CutSceneTest, TheFirstSceneRunsInOrderThenHandsOverToTheMenuThroughTheFade) {
    loadAtCutScene(1);
    FirstCutSceneManager* scene = FirstCutSceneManager::Instance();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(panelShown(UiManager::kStartPanel)) << "the menu waits for the scene";
    EXPECT_FALSE(menu()->InitComplete);
    ASSERT_TRUE(runUntil([&] { return scene->playing; }, 0.5f));
    EXPECT_EQ(vcam()->follow.get(), scene->CutSceneView.get());
    Ref<Transform> cage = scene->cage, boss = scene->boss;

    // The order: the cage drops after 2 s, the boss comes 1 s later, the men run 5.5 s after him.
    seconds(1.9f);
    EXPECT_FALSE(cage->gameObject()->activeSelf());
    ASSERT_TRUE(runUntil([&] { return cage->gameObject()->activeSelf(); }, 0.3f));
    const float cageAt = Time::time();
    EXPECT_FALSE(boss->gameObject()->activeSelf());
    ASSERT_TRUE(runUntil([&] { return boss->gameObject()->activeSelf(); }, 1.2f));
    EXPECT_NEAR(Time::time() - cageAt, 1.0f, 0.05f);
    EXPECT_TRUE(cage->getChild(2)->gameObject()->activeSelf()) << "the cage has landed";
    Transform* man = scene->Enemys->getChild(0);
    EXPECT_FALSE(man->getChild(0)->gameObject()->activeSelf());
    ASSERT_TRUE(runUntil([&] { return man->getChild(0)->gameObject()->activeSelf(); }, 6.0f));
    EXPECT_NEAR(Time::time() - cageAt, 6.5f, 0.05f);
    EXPECT_FALSE(menu()->InitComplete);

    // The hand-over: 2.5 s later the screen covers, the menu is set up under the cover, the
    // camera goes back to the rig and the screen is revealed; the scene's object is gone.
    ASSERT_TRUE(runUntil([&] { return fadeAlpha() > 0.5f; }, 3.0f));
    EXPECT_FALSE(menu()->InitComplete) << "the menu comes up under the cover";
    ASSERT_TRUE(runUntil([&] { return startScreenUp(); }, 1.0f));
    EXPECT_GT(fadeAlpha(), 0.8f) << "still covered, the reveal just begun";
    EXPECT_EQ(vcam()->follow.get(), GunMovement::instance->transform());
    ASSERT_TRUE(runUntil([&] { return fadeAlpha() < 0.01f; }, 1.0f));
    EXPECT_EQ(FirstCutSceneManager::Instance(), nullptr);
}

TEST_F(CutSceneTest, TheSecondScenePlaysItsVoicesThenSwapsTheMenForRagdolls) {
    loadAtCutScene(2);
    SecondSceneManager* scene = SecondSceneManager::Instance();
    ASSERT_NE(scene, nullptr);
    // Only the boss and the captive speak: the scene holds FirstViewDelay after the captive.
    scene->_audioSources.resize(2);
    Ref<GameObject> ragdoll = scene->RGDL_Characters.at(0);
    EXPECT_FALSE(ragdoll->activeSelf());
    ASSERT_TRUE(runUntil([&] { return scene->playing; }, 0.5f));
    const float start = Time::time();
    ASSERT_TRUE(runUntil([&] { return scene->_audioSources[1]->isPlaying(); }, 1.5f));
    EXPECT_TRUE(scene->_audioSources[0]->isPlaying() || scene->_audioSources[0]->time() > 0);
    EXPECT_FALSE(menu()->InitComplete);
    ASSERT_TRUE(runUntil([&] { return startScreenUp(); }, 3.0f));
    // 0.1 s, a pause, two voices each followed by a pause (0.1 to 0.5 s), the hold, the cover.
    const float took = Time::time() - start;
    EXPECT_GE(took, 0.1f + 0.3f + scene->FirstViewDelay + 0.3f - 0.05f);
    EXPECT_LE(took, 0.1f + 1.5f + scene->FirstViewDelay + 0.3f + 0.05f);
    EXPECT_FALSE(scene->Characters->activeSelf());
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_EQ(vcam()->follow.get(), GunMovement::instance->transform());
    EXPECT_NE(SecondSceneManager::Instance(), nullptr) << "it stays for the victory";
}

// The ragdolls wait switched off, never woken, until the opening hands over to them: what their
// waking makes (voices, kept lists, the part tables, the hand clutches) was made as the level
// loaded, so the hand-over and their first frames allocate nothing.
TEST_F(CutSceneTest, TheSecondScenesRagdollsComeOnWithoutAllocating) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    loadAtCutScene(2);
    SecondSceneManager* scene = SecondSceneManager::Instance();
    ASSERT_NE(scene, nullptr);
    Ref<GameObject> ragdoll = scene->RGDL_Characters.at(0);
    ASSERT_TRUE(runUntil([&] { return scene->playing; }, 0.5f));
    ASSERT_TRUE(runUntil([&] { return fadeAlpha() < 0.1f; }, 2.0f)) << "the level's own reveal is over";
    ASSERT_TRUE(runUntil([&] { return fadeAlpha() > 0.5f; }, 8.0f)) << "the screen covers before the hand-over";
    ASSERT_FALSE(ragdoll->activeSelf());

    const bool tracing = AllocationTrace::available();
    if (tracing) {
        AllocationTrace::enable();
        AllocationTrace::beginFrame();
    }
    const std::uint64_t before = heapAllocationCount();
    const bool handedOver = runUntil([&] { return ragdoll->activeSelf(); }, 1.0f);
    frames(5); // their starts and first steps
    const std::uint64_t allocations = heapAllocationCount() - before;
    if (tracing) {
        AllocationTrace::commitFrame();
        if (allocations > 0) AllocationTrace::print(stdout, 8);
    }
    ASSERT_TRUE(handedOver);
    EXPECT_EQ(allocations, 0u) << "the ragdolls switched on for the first time";
}

class BothScenesTest : public LevelFixture {};

TEST_F(BothScenesTest, ALevelWithBothScenesPlaysOnlyTheFirst) {
    LevelSpec spec;
    spec.extraObjects = R"({"name": "First", "components": [{"type": "FirstCutSceneManager"}]},
                           {"name": "Second", "components": [{"type": "SecondSceneManager"}]})";
    load(spec);
    seconds(0.5f);
    ASSERT_NE(FirstCutSceneManager::Instance(), nullptr);
    EXPECT_TRUE(FirstCutSceneManager::Instance()->playing);
    EXPECT_FALSE(SecondSceneManager::Instance()->playing);
}

} // namespace
} // namespace rr::test
