// A shipped level in steady play allocates nothing: once the level has started (the play press,
// the rig's first targets, the enemies' set-up), frames of enemies walking at the waiting rig as
// active ragdolls, animations, effects and the HUD are counted with the game's allocation
// counter (no shots: their sites are the bench's, see docs/performance.md); and a level's end
// from the coin claim to the next level's load. Run with the game's --alloc-trace to see where
// a frame allocated.

#include "MetaFixture.h"

#include "app/AllocationCounter.h"
#include "enemies/Enemy.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rr::test {
namespace {

class SteadyPlayAllocationTest : public MetaFixture {};

TEST_F(SteadyPlayAllocationTest, ALevelsSteadyFramesAllocateNothing) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    constexpr int kLevel = 9;       // a crowd walking at the rig for seconds before it reaches it
    constexpr float kSettle = 1.5f; // seconds after the play press before counting
    constexpr float kCounted = 6.0f;
    // The level is played once first, as a session's earlier levels would: the process's kept
    // buffers (physics records, event lists, tween slots) reach their size. The counted run
    // is the second.
    for (int run = 0; run < 2; ++run) {
        loadLevel(kLevel);
        pressPlay();
        seconds(kSettle);
        ASSERT_TRUE(gm()->startGame) << "run " << run;
        // Where the enemies' roots stand: the frames counted must be play, not a frozen scene.
        std::vector<std::pair<Enemy*, Vec3>> enemies;
        for (Enemy* e : findObjectsOfType<Enemy>())
            if (e->root) enemies.emplace_back(e, e->root->position());
        ASSERT_FALSE(enemies.empty());
        const bool tracing = run == 1 && AllocationTrace::available();
        if (tracing) {
            AllocationTrace::enable();
            AllocationTrace::beginFrame();
        }
        const std::uint64_t before = heapAllocationCount();
        seconds(kCounted);
        const std::uint64_t allocations = heapAllocationCount() - before;
        if (tracing) {
            AllocationTrace::commitFrame();
            // The sites, on failure, as --alloc-trace prints them.
            if (allocations > 0) AllocationTrace::print(stdout, 5);
        }
        if (run == 0) continue;
        EXPECT_EQ(allocations, 0u) << "heap allocations in " << kCounted << " s of level " << kLevel;
        float walked = 0;
        for (const auto& [e, at] : enemies)
            if (e->root) walked = std::max(walked, math::distance(e->root->position(), at));
        EXPECT_GT(walked, 1.0f) << "an enemy walked at the rig during the counted frames";
        EXPECT_FALSE(gm()->loseGame);
    }
}

// A level's end on a fresh profile: the coin claim, the coins' flight and count-up, the fade
// that saves the progress (keys saved for the first time) and starts the next level, counted
// frame by frame up to the frame that loads that level.
TEST_F(SteadyPlayAllocationTest, ALevelsEndTakesNoNewMemoryUpToTheNextLevel) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    constexpr int kLevel = 3;
    loadLevel(kLevel);
    pressPlay();
    seconds(1.0f);
    winNow();
    seconds(1.0f); // the finish panel comes up
    ASSERT_FALSE(store().keyExists("qzTarnwickLastLevel")) << "the fade saves it for the first time";
    const bool tracing = AllocationTrace::available();
    if (tracing) {
        AllocationTrace::enable();
        AllocationTrace::beginFrame();
    }
    std::uint64_t allocations = 0;
    std::uint64_t before = heapAllocationCount();
    menu()->OnNormalCoinClick();
    allocations += heapAllocationCount() - before;
    if (tracing) AllocationTrace::commitFrame();
    bool loaded = false;
    for (float t = 0; t < 6.0f && !loaded; t += kFrame) {
        const std::uint64_t loads = runtime->sceneLoads();
        if (tracing) AllocationTrace::beginFrame();
        before = heapAllocationCount();
        frames(1);
        loaded = runtime->sceneLoads() != loads;
        // The frame that loads the next level is not play (the bench leaves it out too).
        if (!loaded) allocations += heapAllocationCount() - before;
        if (tracing) loaded ? AllocationTrace::discardFrame() : AllocationTrace::commitFrame();
    }
    if (tracing && allocations > 0) AllocationTrace::print(stdout, 5); // the sites, on failure
    ASSERT_TRUE(loaded) << "the fade loads the next level";
    EXPECT_EQ(allocations, 0u) << "heap allocations from the coin claim to the next level's load";
    EXPECT_EQ(savedInt("qzTarnwickLastLevel"), kLevel + 1);
    EXPECT_EQ(savedInt("qzTarnwickCoins"), 50 + 25) << "the claim's coins";
}

} // namespace
} // namespace rr::test
