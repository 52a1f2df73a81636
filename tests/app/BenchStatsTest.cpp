// The --bench figures: what steady play allocates and costs, without the warm-up or the frames
// that load a scene (a level load builds a whole level, thousands of allocations in one frame).

#include "app/BenchStats.h"

#include <gtest/gtest.h>

namespace rr::test {
namespace {

TEST(BenchStatsTest, WarmUpAndSceneLoadsStayOutOfTheSteadyFigures) {
    BenchStats stats(1.0);
    stats.addFrame(0.5, 900.0, 0, 5000);           // warm-up: left out
    stats.addFrame(1.5, 100.0, 5000, 5002);         // 2 allocations
    stats.addFrame(2.0, 300.0, 5002, 5002);         // none
    stats.addFrame(2.5, 80000.0, 5002, 50000, true); // the next level loads: left out
    stats.addFrame(3.0, 9000.0, 50000, 53000);      // its start, within 1 s of the load: left out
    stats.addFrame(3.5, 200.0, 53000, 53004);       // 4 allocations
    stats.addFrame(4.0, 250.0, 53004, 53004);       // none
    EXPECT_FALSE(stats.counts(3.4, false)) << "still the next level's start";
    EXPECT_TRUE(stats.counts(3.6, false));
    EXPECT_FALSE(stats.counts(4.5, true)) << "a frame that loads a scene";
    EXPECT_EQ(stats.frames(), 4u);
    EXPECT_DOUBLE_EQ(stats.allocationsPerFrame(), 1.5);
    EXPECT_DOUBLE_EQ(stats.medianMicros(), 225.0);
    EXPECT_NE(stats.report().find("1 frames that loaded a scene left out (44998 allocations)"), std::string::npos)
        << stats.report();
    EXPECT_NE(stats.report().find("1 frames of the 1 s after a load left out (3000 allocations)"), std::string::npos)
        << stats.report();
}

} // namespace
} // namespace rr::test
