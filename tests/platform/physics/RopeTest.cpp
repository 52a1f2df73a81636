// The particle rope: hangs between its attachments with its length, follows them, takes a new
// length at run time, lies where it is told when laid out free, and pays out from a reel.

#include "PhysicsFixture.h"

#include "platform/physics/ParticleRope.h"

namespace rr::test {
namespace {

class RopeTest : public PhysicsTest {
protected:
    ParticleRope* rope = nullptr;
    Transform* start = nullptr;
    Transform* end = nullptr;

    void SetUp() override {
        PhysicsTest::SetUp();
        start = createObject("Muzzle")->transform();
        start->setPosition(Vec3(0, 5, 0));
        end = createObject("Target")->transform();
        end->setPosition(Vec3(2, 5, 0));
        GameObject* go = createObject("ParticleRope");
        rope = go->addComponent<ParticleRope>();
        rope->length = 3;
        rope->startAttachment = start;
        rope->endAttachment = end;
        rope->reset();
    }
    float sag() const { return 5 - rope->positions()[rope->positions().size() / 2].y; }
};

TEST_F(RopeTest, HangsBetweenItsAttachmentsWithItsLength) {
    steps(150);
    const auto& p = rope->positions();
    ASSERT_EQ(p.size(), 16u);
    EXPECT_LT(math::distance(p.front(), start->position()), 1e-4f);
    EXPECT_LT(math::distance(p.back(), end->position()), 1e-4f);
    EXPECT_NEAR(rope->currentLength(), 3, 0.1f);
    // A 3 unit rope over a 2 unit span hangs about 0.9 below its ends.
    EXPECT_GT(sag(), 0.7f);
    EXPECT_LT(sag(), 1.1f);
    const Vec3 middle = p[8];
    steps(10);
    EXPECT_LT(math::distance(rope->positions()[8], middle), 0.01f) << "it has settled";
}

TEST_F(RopeTest, TakesANewLengthAtRunTime) {
    steps(100);
    const float hanging = sag();
    rope->setLength(2);
    steps(100);
    // As long as the span: pulled nearly straight (the rope stretches a little under its weight).
    EXPECT_LT(sag(), 0.3f);
    EXPECT_LT(sag(), hanging / 3);
    EXPECT_NEAR(rope->currentLength(), 2, 0.1f);
    rope->setLength(5);
    steps(150);
    EXPECT_GT(sag(), hanging + 0.5f);
    EXPECT_NEAR(rope->currentLength(), 5, 0.2f);
}

TEST_F(RopeTest, FollowsItsAttachmentsAndHangsFromOneEnd) {
    steps(50);
    end->setPosition(Vec3(-1, 3, 2));
    steps(1);
    EXPECT_LT(math::distance(rope->positions().back(), end->position()), 1e-4f);
    rope->endAttachment = nullptr; // let go of the target
    rope->damping = 0.1f;
    steps(200);
    const Vec3 tip = rope->positions().back();
    EXPECT_NEAR(tip.x, 0, 0.05f) << "hangs straight down from the muzzle";
    EXPECT_NEAR(tip.y, 5 - 3, 0.15f);
}

TEST_F(RopeTest, AFreeRopeIsLaidOutAlongItsOwnLayDirection) {
    rope->endAttachment = nullptr;
    rope->layDirection = Vec3(0, 0, -1);
    // Turned a quarter turn to the right, the object's back (-Z) points along world -X.
    rope->transform()->setEulerAngles(Vec3(0, 90, 0));
    rope->reset();
    const auto& p = rope->positions();
    EXPECT_LT(math::distance(p.front(), start->position()), 1e-4f);
    EXPECT_LT(math::distance(p.back(), start->position() + Vec3(-3, 0, 0)), 1e-3f);
    rope->layDirection = Vec3(0);
    rope->reset();
    EXPECT_LT(math::distance(rope->positions().back(), start->position() + Vec3(0, -3, 0)), 1e-3f) << "zero: straight down";
}

TEST_F(RopeTest, PaysOutFromNothingToItsLengthAtItsSpeed) {
    rope->endAttachment = nullptr;
    rope->gravityScale = 0;
    rope->layDirection = Vec3(1, 0, 0);
    rope->payOutSpeed = 10;
    rope->reset();
    EXPECT_FLOAT_EQ(rope->restLength(), 0);
    EXPECT_LT(rope->currentLength(), 1e-4f);
    // Drawn slowly away by its start, it trails no longer than what has paid out.
    for (int k = 1; k <= 10; ++k) {
        start->setPosition(Vec3(-0.05f * static_cast<float>(k), 5, 0));
        steps(1);
        EXPECT_NEAR(rope->restLength(), std::min(3.0f, 0.2f * static_cast<float>(k)), 1e-4f);
        EXPECT_LE(rope->currentLength(), rope->restLength() + 0.05f) << "step " << k;
    }
    steps(20);
    EXPECT_FLOAT_EQ(rope->restLength(), 3) << "never more than its length";
    rope->reset();
    EXPECT_FLOAT_EQ(rope->restLength(), 0) << "laid out again, it pays out again";
}

} // namespace
} // namespace rr::test
