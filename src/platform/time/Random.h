#pragma once
// The game's one random generator (xoshiro128**), seeded once at start-up so runs repeat.

#include <cstdint>

namespace rr {

class Random {
public:
    static void seed(std::uint64_t seed);
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive] (both ends reachable).
    static float range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();
    static std::uint32_t nextU32();
};

} // namespace rr
