// Fast bodies against thin colliders: continuous detection keeps them from tunnelling, for
// solid bodies and for triggers alike.

#include "PhysicsFixture.h"

namespace rr::test {
namespace {

class ContinuousTest : public PhysicsTest {};

// Re-derives the velocity from the facing every step, as the projectile's mover does.
class ForwardMover : public Component {
public:
    float speed = 60;
    void fixedUpdate() override {
        if (auto* rb = gameObject()->getComponent<RigidBody>()) rb->setVelocity(transform()->forward() * speed);
    }
};

struct ModeCase {
    CollisionDetectionMode mode;
    bool passes; // goes through the 0.2 unit wall
};

const ModeCase kModes[] = {
    {CollisionDetectionMode::Discrete, true},
    {CollisionDetectionMode::Continuous, false},
    {CollisionDetectionMode::ContinuousDynamic, false},
    {CollisionDetectionMode::ContinuousSpeculative, false},
};

TEST_F(ContinuousTest, ProjectileAtSixtyUnitsPerSecondDoesNotPassAThinWall) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(int(c.mode));
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        GameObject* wall = box("Wall", Vec3(0, 0, 5), Vec3(4, 4, 0.2f));
        auto* wallLog = wall->addComponent<HookLog>();
        // 1.2 units per step against 0.2 units of wall: a discrete step jumps right over it.
        GameObject* shot = sphere("Shot", Vec3(0, 0, 0.4f), 0.05f, 0.1f);
        RigidBody* rb = bodyOf(shot);
        rb->useGravity = false;
        rb->collisionDetectionMode = c.mode;
        shot->addComponent<ForwardMover>();
        steps(30);
        const float z = shot->transform()->position().z;
        if (c.passes) {
            EXPECT_GT(z, 6) << "discrete detection tunnels: the test's wall is thin enough";
            EXPECT_EQ(wallLog->count("collision"), 0);
        } else {
            EXPECT_LT(z, 4.9f) << "stopped at the wall's near face";
            EXPECT_GT(z, 4.5f);
            EXPECT_EQ(wallLog->count("collision", "Shot"), 1);
        }
    }
}

TEST_F(ContinuousTest, FastTriggerReportsWhatItPassesThrough) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(int(c.mode));
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        // A pooled projectile: a body with only a trigger collider.
        GameObject* shot = sphere("Shot", Vec3(0, 0, 0.4f), 0.05f, 0.1f);
        shot->getComponent<Collider>()->isTrigger = true;
        RigidBody* rb = bodyOf(shot);
        rb->useGravity = false;
        rb->collisionDetectionMode = c.mode;
        shot->addComponent<ForwardMover>();
        auto* shotLog = shot->addComponent<HookLog>();
        GameObject* hand = box("Hand", Vec3(0, 0, 5), Vec3(0.2f)); // smaller than one step of travel
        auto* handLog = hand->addComponent<HookLog>();
        steps(30);
        EXPECT_GT(shot->transform()->position().z, 30) << "a trigger flies on";
        const int expected = c.passes ? 0 : 1;
        EXPECT_EQ(shotLog->count("enter", "Hand"), expected);
        EXPECT_EQ(shotLog->count("exit", "Hand"), expected);
        EXPECT_EQ(handLog->count("enter", "Shot"), expected);
    }
}

TEST_F(ContinuousTest, AFastTriggerMeetsWhatItPassesInTheOrderItReachesIt) {
    // Three thin targets within one step of travel, created far to near so that creation order
    // and reach order disagree: a projectile must hit the nearest first (a hand before the head).
    GameObject* far = box("Far", Vec3(0, 0, 1.6f), Vec3(0.1f));
    GameObject* middle = box("Middle", Vec3(0, 0, 1.25f), Vec3(0.1f));
    GameObject* near = box("Near", Vec3(0, 0, 0.9f), Vec3(0.1f));
    (void)far;
    (void)middle;
    (void)near;
    GameObject* shot = sphere("Shot", Vec3(0, 0, 0.4f), 0.05f, 0.1f);
    shot->getComponent<Collider>()->isTrigger = true;
    RigidBody* rb = bodyOf(shot);
    rb->useGravity = false;
    rb->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    shot->addComponent<ForwardMover>();
    auto* log = shot->addComponent<HookLog>();
    steps(3);
    std::vector<std::string> enters;
    for (const auto& e : log->entries)
        if (e.hook == "enter") enters.push_back(e.other);
    EXPECT_EQ(enters, (std::vector<std::string>{"Near", "Middle", "Far"}));
}

} // namespace
} // namespace rr::test
