/*
 * Runs work on other threads and hands the outcome, exceptions included, back to the caller.
 * BackgroundTask's thread writes only the failure and the run time, and wait() reads them after
 * the join, so they need no lock. parallelFor shares one atomic index between its helpers and the
 * calling thread, which works too and joins them before it returns.
 */
#include "platform/core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace rr {

namespace {
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
} // namespace

BackgroundTask::BackgroundTask(std::function<void()> work) : pending_(true) {
    // Runs the work, keeping its failure and its time; written only here, read by wait() after
    // the work has finished (inline in the browser, after joining the thread elsewhere).
    auto run = [this, work = std::move(work)] {
        const auto started = Clock::now();
        try {
            work();
        } catch (...) {
            failure_ = std::current_exception();
        }
        ranMilliseconds_ = millisecondsSince(started);
    };
#if defined(__EMSCRIPTEN__)
    run();
#else
    thread_ = std::thread(std::move(run));
#endif
}

BackgroundTask::~BackgroundTask() {
    if (thread_.joinable()) thread_.join();
}

// The members start at their defaults, so the assignment finds no thread of its own to join.
BackgroundTask::BackgroundTask(BackgroundTask&& other) noexcept { *this = std::move(other); }

BackgroundTask& BackgroundTask::operator=(BackgroundTask&& other) noexcept {
    if (this == &other) return *this;
    if (thread_.joinable()) thread_.join();
    // A running thread refers to the task it was started with, so it is joined before moving.
    if (other.thread_.joinable()) other.thread_.join();
    // Both threads are finished by now, so only results move. The new owner may still be pending;
    // its wait() then finds nothing to join and just reports the failure.
    pending_ = other.pending_;
    failure_ = std::move(other.failure_);
    ranMilliseconds_ = other.ranMilliseconds_;
    waitedMilliseconds_ = other.waitedMilliseconds_;
    other.pending_ = false;
    return *this;
}

void BackgroundTask::wait() {
    if (!pending_) return;
    const auto started = Clock::now();
    if (thread_.joinable()) thread_.join();
    waitedMilliseconds_ = millisecondsSince(started);
    pending_ = false;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void parallelFor(int count, const std::function<void(int)>& body, int threads) {
    if (count <= 0) return;
#if defined(__EMSCRIPTEN__)
    (void)threads;
    for (int i = 0; i < count; ++i) body(i);
#else
    constexpr unsigned kMostThreads = 8;
    // hardware_concurrency() may return 0, hence the floor of 1. With 16 cores and a count of 3, n
    // goes from 8 to 3: two helpers plus the calling thread.
    unsigned n = threads > 0 ? static_cast<unsigned>(threads) : std::min(kMostThreads, std::max(1u, std::thread::hardware_concurrency()));
    n = std::min(n, static_cast<unsigned>(count));
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto run = [&] {
        for (int i; (i = next.fetch_add(1)) < count && !failed.load();) {
            try {
                body(i);
            } catch (...) {
                // The exchange lets just the first failing thread write `failure`, which is read
                // after the joins. Others stop taking indices, though bodies already running
                // finish.
                if (!failed.exchange(true)) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(n - 1);
    for (unsigned t = 1; t < n; ++t) helpers.emplace_back(run);
    run();
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
#endif
}

} // namespace rr
