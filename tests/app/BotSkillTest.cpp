// The weaker bot's failings (--bot-skill): none at skill 1, each growing as the skill falls,
// the miss corrected shot by shot, and every draw repeatable from the seed.

#include "app/BotSkill.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rr::test {
namespace {

constexpr std::uint64_t kSeed = 7;
constexpr int kDraws = 4000;

BotSkill at(float skill, std::uint64_t seed = kSeed) {
    BotSkill s;
    s.set(skill, seed);
    return s;
}

struct Means {
    float reaction = 0;
    float firstMiss = 0;
};

Means meansAt(float skill) {
    BotSkill s = at(skill);
    Means m;
    for (int i = 0; i < kDraws; ++i) {
        m.reaction += s.reactionSeconds();
        m.firstMiss += glm::length(s.firstShotError());
    }
    m.reaction /= kDraws;
    m.firstMiss /= kDraws;
    return m;
}

TEST(BotSkillTest, SkillOneAddsNothingAndDrawsNothing) {
    BotSkill best = at(1);
    const Vec3 target(1.5f, 1.7f, 20.0f), eye(0, 2, 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(best.reactionSeconds(), 0.0f);
        EXPECT_EQ(best.firstShotError(), Vec3(0));
        EXPECT_EQ(best.afterShot(), Vec3(0));
        EXPECT_EQ(best.aimedPoint(target, eye), target);
    }
    EXPECT_EQ(best.retargetSeconds(0.6f), 0.6f);
    // Nothing was drawn: the generator is where a fresh one of the same seed starts.
    BotSkill fresh = at(1);
    EXPECT_EQ(best.draw(), fresh.draw());
    // Out-of-range skills are clamped: above 1 is the best bot too.
    EXPECT_EQ(at(1.5f).reactionSeconds(), 0.0f);
}

TEST(BotSkillTest, EveryFailingGrowsAsTheSkillFalls) {
    const float skills[] = {0.9f, 0.6f, 0.3f, 0.0f};
    Means previous;
    float previousHold = at(1).retargetSeconds(0.6f);
    for (float skill : skills) {
        const Means m = meansAt(skill);
        const float hold = at(skill).retargetSeconds(0.6f);
        EXPECT_GT(m.reaction, previous.reaction) << "skill " << skill;
        EXPECT_GT(m.firstMiss, previous.firstMiss) << "skill " << skill;
        EXPECT_GT(hold, previousHold) << "skill " << skill;
        previous = m;
        previousHold = hold;
    }
    // At skill 0 the failings are the beginner's in full: the reaction averages its slowest
    // (drawn 0.75 to 1.25 times), the first miss averages 3/4 of the ball's radius.
    const Means worst = meansAt(0);
    EXPECT_NEAR(worst.reaction, BotSkill::kSlowestReaction, 0.03f * BotSkill::kSlowestReaction);
    EXPECT_NEAR(worst.firstMiss, 0.75f * BotSkill::kWidestFirstMiss, 0.03f * BotSkill::kWidestFirstMiss);
    EXPECT_FLOAT_EQ(at(0).retargetSeconds(0.6f), 0.6f + BotSkill::kLongestExtraHold);
}

TEST(BotSkillTest, DrawsStayWithinTheirBounds) {
    for (float skill : {0.0f, 0.3f, 0.8f}) {
        BotSkill s = at(skill);
        const float f = s.failing();
        for (int i = 0; i < kDraws; ++i) {
            const float r = s.reactionSeconds();
            EXPECT_GE(r, 0.75f * f * BotSkill::kSlowestReaction);
            EXPECT_LE(r, 1.25f * f * BotSkill::kSlowestReaction);
            EXPECT_LE(glm::length(s.firstShotError()), f * BotSkill::kWidestFirstMiss + 1e-6f);
        }
    }
}

TEST(BotSkillTest, EachShotCorrectsTheMissDownToTheTremor) {
    // Many first misses, each followed by shots: the mean miss shrinks shot by shot, and after
    // enough shots what is left is at most the tremor's share (the tremor of all shots, each
    // halved by the shots after it: under twice one tremor).
    constexpr int kShots = 8;
    float mean[kShots + 1] = {};
    BotSkill s = at(0);
    for (int i = 0; i < kDraws / 4; ++i) {
        mean[0] += glm::length(s.firstShotError());
        for (int shot = 1; shot <= kShots; ++shot) mean[shot] += glm::length(s.afterShot());
        EXPECT_LE(glm::length(s.error()),
                  std::pow(BotSkill::kMissKeptPerShot, kShots) * BotSkill::kWidestFirstMiss +
                      BotSkill::kWidestTremor / (1 - BotSkill::kMissKeptPerShot) + 1e-6f);
    }
    for (int shot = 1; shot <= 3; ++shot) EXPECT_LT(mean[shot], mean[shot - 1]) << "shot " << shot;
    // The tremor never lets the aim settle on the point.
    EXPECT_GT(mean[kShots], 0.0f);
}

TEST(BotSkillTest, TheMissIsAnAngleAcrossTheLineOfSight) {
    BotSkill s = at(0);
    s.firstShotError();
    const Vec3 eye(0, 2, 0);
    const Vec3 dir = glm::normalize(Vec3(0.2f, -0.1f, 1.0f));
    const Vec3 near = eye + dir * 10.0f, far = eye + dir * 20.0f;
    const Vec3 nearOff = s.aimedPoint(near, eye) - near;
    const Vec3 farOff = s.aimedPoint(far, eye) - far;
    ASSERT_GT(glm::length(nearOff), 0.0f);
    // Twice as far, twice the offset, in the same direction; none of it along the sight.
    EXPECT_NEAR(glm::length(farOff - 2.0f * nearOff), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(nearOff, dir), 0.0f, 1e-5f);
    EXPECT_LE(glm::length(nearOff), 10.0f * glm::length(s.error()) + 1e-5f);
    // A target at the eye itself is aimed at as it is.
    EXPECT_EQ(s.aimedPoint(eye, eye), eye);
}

TEST(BotSkillTest, ASeedRepeatsItsDrawsAndAnotherSeedDoesNot) {
    BotSkill a = at(0.3f, 11), b = at(0.3f, 11), c = at(0.3f, 12);
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        const float ra = a.reactionSeconds(), rb = b.reactionSeconds(), rc = c.reactionSeconds();
        const Vec3 ea = a.firstShotError(), eb = b.firstShotError(), ec = c.firstShotError();
        EXPECT_EQ(ra, rb);
        EXPECT_EQ(ea, eb);
        differs = differs || ra != rc || ea != ec;
    }
    EXPECT_TRUE(differs);
}

} // namespace
} // namespace rr::test
