/*
 * Produces repeatable random numbers from one 128-bit state shared by all callers. seed fills that
 * state, nextU32 advances it by one step, and the integer and float helpers each turn one such
 * draw into their range, so the order of calls decides who gets which number.
 */
#include "platform/time/Random.h"

namespace rr {

namespace {
std::uint32_t g_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

// k must lie in 1 to 31, since a shift by 32 is undefined.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void Random::seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = splitmix64(x), b = splitmix64(x);
    g_state[0] = static_cast<std::uint32_t>(a);
    g_state[1] = static_cast<std::uint32_t>(a >> 32);
    g_state[2] = static_cast<std::uint32_t>(b);
    g_state[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero through the shifts and xors of nextU32 and yield only
    // zeros.
    if ((g_state[0] | g_state[1] | g_state[2] | g_state[3]) == 0) g_state[0] = 1;
}

std::uint32_t Random::nextU32() {
    const std::uint32_t result = rotl(g_state[1] * 5, 7) * 9;
    const std::uint32_t t = g_state[1] << 9;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = rotl(g_state[3], 11);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening to 64 bits first keeps the subtraction from overflowing for far-apart bounds. With
    // range(0, 6), a draw of 0x80000000 is half of 2^32 and gives 3.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the bias far below anything a game can notice.
    const std::uint64_t r = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace rr
