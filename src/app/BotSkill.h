#pragma once
// How well the bot plays (--bot-skill, 0 ... 1): the failings of a beginner, each at its worst at
// skill 0 and gone at skill 1, where the bot plays at its best and draws nothing. A beginner
//   - takes in a new target before the first press (reactionSeconds);
//   - misses the first shot at it by an angle (firstShotError) and corrects after each shot,
//     seeing where it went, but never quite holds the point still (afterShot: the miss shrinks,
//     the hand's tremor adds a little of its own);
//   - sticks with a target longer before looking for a better one (retargetSeconds).
// Aim errors are angles seen from the eye, so a far target is harder to hit than a near one, as on
// a screen. The draws come from a generator of its own, seeded once, so the game's random numbers
// are the same whatever the skill and a skill's run repeats for its seed.

#include "platform/core/Math.h"

#include <cstdint>

namespace rr {

class BotSkill {
public:
    // At skill 0: the longest reaction to a new target (times 0.75 to 1.25), the widest first
    // miss and the widest tremor (radians: offsets drawn in a ball of that radius), and the extra
    // time a target is kept.
    static constexpr float kSlowestReaction = 0.35f;
    static constexpr float kWidestFirstMiss = 0.04f;
    static constexpr float kWidestTremor = 0.01f;
    static constexpr float kLongestExtraHold = 0.3f;
    // What is left of the miss after each shot (a beginner halves it, seeing the shot go by).
    static constexpr float kMissKeptPerShot = 0.5f;

    void set(float skill, std::uint64_t seed);
    float skill() const { return skill_; }
    bool best() const { return skill_ >= 1; }
    // How much of a beginner's failings are left: all at skill 0, none at 1. They fall off
    // quickly as the skill rises (at half the skill a quarter of them are left), so that a
    // middling skill plays like a player with some practice.
    float failing() const { return (1 - skill_) * (1 - skill_); }

    // Seconds between choosing a new target and the first press at it.
    float reactionSeconds();
    // A new target: the aim error restarts at a first miss. Returns it (radians, as a vector
    // across the line of sight; its length is the angle).
    Vec3 firstShotError();
    // A shot went off: the miss shrinks and the tremor moves the point a little. Returns the
    // error now.
    Vec3 afterShot();
    Vec3 error() const { return error_; }
    // The world point aimed at for `target` seen from `eye`: the target moved by the error's
    // angle at that distance; the target itself at skill 1.
    Vec3 aimedPoint(const Vec3& target, const Vec3& eye) const;
    // Seconds a target is kept before a better one is looked for, given the best bot's.
    float retargetSeconds(float best) const;

    // A uniform number in [0, 1) from the bot's own generator.
    float draw();

private:
    // A point in the ball of that radius, no direction favoured.
    Vec3 inBall(float radius);

    float skill_ = 1;
    std::uint64_t rng_ = 0; // splitmix64 state
    Vec3 error_{0};
};

} // namespace rr
