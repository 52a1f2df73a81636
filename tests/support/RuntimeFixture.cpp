/*
 * Gives each test a newly built runtime with a fixed random seed and loaded layers, and advances
 * it by calling tick directly.
 */
#include "support/RuntimeFixture.h"

#include "platform/scenefile/Assets.h"

namespace rr::test {

void RuntimeFixture::SetUp() {
    runtime = std::make_unique<Runtime>();
    Random::seed(12345);
    std::string error;
    if (!Layers::load(error)) Layers::loadDefaults();
}

void RuntimeFixture::TearDown() { runtime.reset(); }

void RuntimeFixture::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) runtime->tick(dt);
}

void RuntimeFixture::seconds(float s, float dt) {
    // Adding 0.5 before truncating rounds to the nearest frame: 0.5 s at 0.01 gives 50.
    const int n = static_cast<int>(s / dt + 0.5f);
    frames(n, dt);
}

} // namespace rr::test
