#pragma once
// Per-frame timing and allocation figures for --bench.

#include <cstdint>
#include <string>
#include <vector>

namespace rr {

class BenchStats {
public:
    // Frames before this much simulated time are left out of the figures (level load, pools
    // warming up), and so are the frames this long after each later scene load (a level's own
    // start: its objects' start() making what they keep, its pools warming up), counted apart.
    explicit BenchStats(double warmUpSeconds = 2.0) : warmUp_(warmUpSeconds) {}

    // Records one frame: the wall time spent in game logic and physics, and the allocation
    // counter before and after it. A frame that loaded a scene (a level ending into the next, a
    // retry) is counted apart: loading builds a whole level, which says nothing of steady play;
    // so are the frames of the next level's start. Frames come in the order played.
    void addFrame(double simulatedTime, double frameMicroseconds, std::uint64_t allocationsBefore,
                  std::uint64_t allocationsAfter, bool loadedScene = false);
    // Whether a frame ending at this simulated time goes into the figures.
    bool counts(double simulatedTime, bool loadedScene) const {
        return simulatedTime >= warmUp_ && !loadedScene && simulatedTime >= lastLoadAt_ + warmUp_;
    }
    std::size_t frames() const { return micros_.size(); }
    double medianMicros() const;
    double percentileMicros(double p) const;
    double allocationsPerFrame() const;
    std::string report() const;

private:
    double warmUp_;
    std::vector<double> micros_;
    std::uint64_t allocations_ = 0;
    std::size_t loadFrames_ = 0;
    std::uint64_t loadAllocations_ = 0;
    double lastLoadAt_ = -1e300; // simulated time of the last frame that loaded a scene
    std::size_t startFrames_ = 0; // frames of a level's start after a later load
    std::uint64_t startAllocations_ = 0;
};

} // namespace rr
