#pragma once
// Work off the main thread, for start-up: a task that runs on a thread of its own and is waited
// for where its result is first needed, and a loop spread over the machine's cores. What runs
// there must touch nothing another thread uses (no runtime, no log): it builds a result that
// the waiting thread takes over. The browser build has no threads: there both run at once on
// the calling thread.

#include <chrono>
#include <exception>
#include <functional>
#include <thread>
#include <utility>

namespace rr {

class BackgroundTask {
public:
    BackgroundTask() = default;
    // Starts `work` on a thread of its own.
    explicit BackgroundTask(std::function<void()> work);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    BackgroundTask(BackgroundTask&& other) noexcept;
    BackgroundTask& operator=(BackgroundTask&& other) noexcept;

    // Until wait() returns: started and not yet waited for.
    bool pending() const { return pending_; }
    // Blocks until the work is done; rethrows what it threw. At once when nothing is pending.
    void wait();
    // How long the work ran, and how long wait() blocked for it (milliseconds).
    double ranMilliseconds() const { return ranMilliseconds_; }
    double waitedMilliseconds() const { return waitedMilliseconds_; }

private:
    std::thread thread_;
    bool pending_ = false;
    std::exception_ptr failure_;
    double ranMilliseconds_ = 0;
    double waitedMilliseconds_ = 0;
};

// Calls body(i) for every i in [0, count), spread over at most `threads` threads (0: one per
// core, at most 8), each taking the next index when it is free, so uneven items even out. body
// must be safe to run at once for different i. Returns when all are done.
void parallelFor(int count, const std::function<void(int)>& body, int threads = 0);

} // namespace rr
