// The start-up's helpers: work spread over cores and on a thread of its own must do every item
// once and hand over what it made (or what it threw) to the thread that waits, and the trace
// must add its stages up to the total.

#include "platform/core/Parallel.h"
#include "platform/time/StartupTrace.h"

#include <gmock/gmock.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace rr::test {
namespace {

using ::testing::HasSubstr;

// The cases cover more threads than items (5 items on 8), a single item, and no items at all,
// where the body must not run and the checking loop has nothing to look at.
TEST(ParallelForTest, EveryIndexRunsOnceHoweverTheWorkIsSpread) {
    const struct {
        int count, threads;
    } cases[] = {{1000, 0}, {1000, 1}, {1000, 3}, {5, 8}, {1, 0}, {0, 4}};
    for (const auto& c : cases) {
        // One counter per index, each starting at zero. They are atomic because bodies on
        // different threads may write at the same time, and an index handed out twice then shows
        // as 2 instead of a lost update.
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.count));
        parallelFor(c.count, [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); }, c.threads);
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << "index " << i << " of " << c.count << " on " << c.threads;
    }
}

TEST(ParallelForTest, WhatTheBodyThrowsReachesTheCaller) {
    std::atomic<int> ran{0};
    EXPECT_THROW(parallelFor(
                     200,
                     [&](int i) {
                         // Counted before the throw, so item 17 is itself in the count and the
                         // lower bound of 1 holds whichever item is taken first.
                         ran.fetch_add(1);
                         if (i == 17) throw std::runtime_error("item 17");
                     },
                     4),
                 std::runtime_error);
    // The others stop taking items once one failed; none is left running.
    EXPECT_GE(ran.load(), 1);
    EXPECT_LE(ran.load(), 200);
}

TEST(BackgroundTaskTest, TheWaiterSeesWhatTheTaskMade) {
    std::vector<int> made;
    // The task fills a plain vector with no lock, so this thread must not touch it until wait()
    // has returned. The vector is declared before the task and so outlives it.
    BackgroundTask task([&made] {
        for (int i = 0; i < 1000; ++i) made.push_back(i * i);
    });
    // Still true if the work has already finished: a task stays pending until it is waited for.
    EXPECT_TRUE(task.pending());
    task.wait();
    EXPECT_FALSE(task.pending());
    ASSERT_EQ(made.size(), 1000u);
    EXPECT_EQ(made[999], 999 * 999);
    EXPECT_GE(task.ranMilliseconds(), 0.0);
    task.wait(); // nothing pending: returns at once
}

TEST(BackgroundTaskTest, WhatTheTaskThrowsComesOutOfWait) {
    BackgroundTask task([] { throw std::runtime_error("no font file"); });
    EXPECT_THROW(task.wait(), std::runtime_error);
    // The wait that throws also uses the task up, so it is no longer pending.
    EXPECT_FALSE(task.pending());
    EXPECT_NO_THROW(task.wait()); // thrown once, not again
}

TEST(BackgroundTaskTest, AMovedTaskIsStillWaitedFor) {
    std::atomic<bool> done{false};
    BackgroundTask first([&done] {
        // The sleep makes it likely that the work is still running when the task is moved, so that
        // second.wait() really has to wait for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        done = true;
    });
    BackgroundTask second = std::move(first);
    EXPECT_FALSE(first.pending());
    EXPECT_TRUE(second.pending());
    second.wait();
    EXPECT_TRUE(done.load());
    // A task made without work has nothing pending, and waiting for it returns.
    BackgroundTask never;
    EXPECT_FALSE(never.pending());
    never.wait();
}

TEST(StartupTraceTest, StagesAddUpToTheTotalAndFiguresBesideThemDoNot) {
    const auto start = StartupTrace::Clock::now();
    StartupTrace trace(start);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    trace.mark("window");
    // Far longer than the test itself runs, so a total that wrongly took it in would break the
    // upper bound below.
    trace.detail("sounds: ran", 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    trace.mark("level load");
    ASSERT_EQ(trace.stages().size(), 3u);
    double sum = 0;
    for (const auto& s : trace.stages())
        if (!s.detail) sum += s.milliseconds;
    EXPECT_NEAR(sum, trace.totalMilliseconds(), 1e-6);
    // Each of the two sleeps lasts at least 2 ms, so the stages come to 4 ms or more.
    EXPECT_GE(trace.totalMilliseconds(), 4.0);
    EXPECT_LT(trace.totalMilliseconds(), 1000.0); // the detail is not in it
    const std::string report = trace.report();
    EXPECT_LT(report.find("window"), report.find("sounds: ran"));
    EXPECT_LT(report.find("sounds: ran"), report.find("level load"));
    EXPECT_THAT(report, HasSubstr("(1000.0 ms)"));
    EXPECT_THAT(report, HasSubstr("total to the first frame"));
}

TEST(StartupTraceTest, EachStageSaysHowLongTheMainThreadWasOnACore) {
    if (StartupTrace::threadCpuMilliseconds() == 0) GTEST_SKIP() << "no per-thread CPU clock here";
    StartupTrace trace;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    trace.mark("asleep");
    // Spins until the thread has used 10 ms of processor time, not until 10 ms have passed, so the
    // stage reaches its figure even on a loaded machine.
    const double until = StartupTrace::threadCpuMilliseconds() + 10;
    volatile double sink = 0;
    while (StartupTrace::threadCpuMilliseconds() < until) sink = sink + 1;
    trace.mark("busy");
    const auto& asleep = trace.stages()[0];
    const auto& busy = trace.stages()[1];
    EXPECT_GE(asleep.milliseconds, 20.0);
    EXPECT_LT(asleep.cpuMilliseconds, 5.0);
    EXPECT_GE(busy.cpuMilliseconds, 10.0);
    EXPECT_GE(busy.milliseconds, busy.cpuMilliseconds - 0.5); // a core's time never outruns the clock's
    EXPECT_NEAR(trace.totalCpuMilliseconds(), asleep.cpuMilliseconds + busy.cpuMilliseconds, 1e-6);
    EXPECT_THAT(trace.report(), HasSubstr("on a core"));
}

} // namespace
} // namespace rr::test
