// The game's shared statics: each scene load starts the speed factors at 1 again, and a new
// runtime starts the rig's stop event with no handlers.

#include "enemies/APRController.h"
#include "platform/scenefile/SceneManager.h"
#include "support/RuntimeFixture.h"
#include "weapon/GunMovement.h"
#include "weapon/RopeGun.h"

namespace rr::test {
namespace {

class SharedStateTest : public RuntimeFixture {};

TEST_F(SharedStateTest, EverySceneLoadStartsTheSharedSpeedFactorsAtOne) {
    APRController::moveMultiplier = 0; // a tutorial step holds everyone still
    RopeGun::FireRateMultiplier = 4;
    frames(5);
    EXPECT_EQ(APRController::moveMultiplier, 0) << "kept while the scene lasts";
    EXPECT_EQ(RopeGun::FireRateMultiplier, 4);
    ASSERT_TRUE(SceneManager::loadFromString(R"({"objects": [{"name": "Next"}]})", "next.json"));
    EXPECT_EQ(APRController::moveMultiplier, 1);
    EXPECT_EQ(RopeGun::FireRateMultiplier, 1);

    APRController::moveMultiplier = 0;
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    EXPECT_EQ(APRController::moveMultiplier, 1) << "and so does a new runtime";
}

TEST_F(SharedStateTest, ANewRuntimeStartsTheStopEventWithoutHandlers) {
    int calls = 0;
    GunMovement::OnReachedPoint.subscribe([&calls](int) { ++calls; });
    ASSERT_TRUE(SceneManager::loadFromString(R"({"objects": [{"name": "Next"}]})", "next.json"));
    GunMovement::OnReachedPoint.invoke(0);
    EXPECT_EQ(calls, 1) << "a scene load leaves handlers that are not a scene's own";
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    EXPECT_EQ(GunMovement::OnReachedPoint.count(), 0u);
    GunMovement::OnReachedPoint.invoke(0);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace rr::test
