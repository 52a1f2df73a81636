/*
 * Derives a beginner's delays and aim errors from one skill value. A new target starts a fresh
 * error with firstShotError, each shot shrinks it with afterShot, and aimedPoint applies whatever
 * error is current. Random draws advance one private state, so the order of calls decides the
 * numbers that a seed gives.
 */
#include "app/BotSkill.h"

#include <algorithm>

namespace rr {

void BotSkill::set(float skill, std::uint64_t seed) {
    skill_ = std::clamp(skill, 0.0f, 1.0f);
    rng_ = seed ^ 0x9E3779B97F4A7C15ull;
    error_ = Vec3(0);
}

float BotSkill::draw() {
    // splitmix64: small, and independent of the game's generator.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

Vec3 BotSkill::inBall(float radius) {
    // By rejection, so that no direction is favoured.
    for (int tries = 0; tries < 16; ++tries) {
        const Vec3 p(draw() * 2 - 1, draw() * 2 - 1, draw() * 2 - 1);
        if (glm::dot(p, p) <= 1) return p * radius;
    }
    return Vec3(0);
}

float BotSkill::reactionSeconds() {
    if (best()) return 0;
    return failing() * kSlowestReaction * (0.75f + 0.5f * draw());
}

Vec3 BotSkill::firstShotError() {
    if (best()) return Vec3(0);
    error_ = inBall(failing() * kWidestFirstMiss);
    return error_;
}

Vec3 BotSkill::afterShot() {
    if (best()) return Vec3(0);
    // With kMissKeptPerShot at 0.5 and a tremor of at most 0.01, the error at skill 0 settles
    // within 0.02.
    error_ = error_ * kMissKeptPerShot + inBall(failing() * kWidestTremor);
    return error_;
}

Vec3 BotSkill::aimedPoint(const Vec3& target, const Vec3& eye) const {
    if (best()) return target;
    const Vec3 sight = target - eye;
    const float distance = glm::length(sight);
    if (distance <= 0) return target;
    // Only the error across the line of sight moves the point on the screen.
    const Vec3 dir = sight / distance;
    // Scaling by distance turns the small angle into an offset: 0.04 at 10 units moves the point
    // 0.4.
    const Vec3 across = error_ - dir * glm::dot(error_, dir);
    return target + across * distance;
}

float BotSkill::retargetSeconds(float best) const { return best + failing() * kLongestExtraHold; }

} // namespace rr
