/*
 * Sorts frames into dropped, scene-load, level-start and steady ones, and works out the figures
 * from the steady ones alone. addFrame must see frames in time order, since a load it records
 * decides how the following frames are classed. Times stay in microseconds until report turns them
 * into milliseconds.
 */
#include "app/BenchStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rr {

void BenchStats::addFrame(double simulatedTime, double frameMicroseconds, std::uint64_t before, std::uint64_t after,
                          bool loadedScene) {
    // A load during warm-up returns here too, so it never sets lastLoadAt_.
    if (simulatedTime < warmUp_) return;
    if (loadedScene) {
        ++loadFrames_;
        loadAllocations_ += after - before;
        lastLoadAt_ = simulatedTime;
        return;
    }
    // With a warm-up of 2 and a load at 10, frames before 12 land here; another load at 11 moves
    // that to 13.
    if (simulatedTime < lastLoadAt_ + warmUp_) {
        ++startFrames_;
        startAllocations_ += after - before;
        return;
    }
    micros_.push_back(frameMicroseconds);
    allocations_ += after - before;
}

double BenchStats::percentileMicros(double p) const {
    if (micros_.empty()) return 0;
    std::vector<double> sorted = micros_;
    std::sort(sorted.begin(), sorted.end());
    // Five samples at p 0.99 give rank 3.96: 96% of the way from sorted[3] to sorted[4].
    const double rank = std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(rank));
    const auto hi = static_cast<std::size_t>(std::ceil(rank));
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (rank - static_cast<double>(lo));
}

double BenchStats::medianMicros() const { return percentileMicros(0.5); }

double BenchStats::allocationsPerFrame() const {
    return micros_.empty() ? 0.0 : static_cast<double>(allocations_) / static_cast<double>(micros_.size());
}

std::string BenchStats::report() const {
    char buf[448];
    int n = std::snprintf(buf, sizeof buf,
                          "bench: %zu frames after warm-up; game logic + physics per frame: median %.3f ms, p99 %.3f ms; "
                          "heap allocations per frame: %.2f; %zu frames that loaded a scene left out (%llu allocations)",
                          micros_.size(), medianMicros() / 1000.0, percentileMicros(0.99) / 1000.0,
                          allocationsPerFrame(), loadFrames_, static_cast<unsigned long long>(loadAllocations_));
    // A truncated first part returns its full length, which would put buf + n past the end.
    if (startFrames_ > 0 && n > 0 && std::size_t(n) < sizeof buf)
        std::snprintf(buf + n, sizeof buf - std::size_t(n),
                      "; %zu frames of the %.0f s after a load left out (%llu allocations)", startFrames_, warmUp_,
                      static_cast<unsigned long long>(startAllocations_));
    return buf;
}

} // namespace rr
