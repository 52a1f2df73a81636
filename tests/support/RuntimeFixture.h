#pragma once
// A fresh runtime per test, seeded, with helpers that step simulated time.

#include "platform/core/Runtime.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <memory>

namespace rr::test {

class RuntimeFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs n frames of kFrame (or dt) seconds.
    void frames(int n, float dt = kFrame);
    // Runs frames until at least `seconds` of real time have passed.
    void seconds(float seconds, float dt = kFrame);

    std::unique_ptr<Runtime> runtime;
};

} // namespace rr::test
