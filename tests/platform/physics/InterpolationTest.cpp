// Drawing bodies between physics steps: a body stepped every 0.02 s on a 60 Hz frame loop moves
// in jumps, with one frame in six standing still; an interpolated one is drawn moving evenly.

#include "PhysicsFixture.h"

#include "platform/physics/PhysicsWorld.h"

#include <initializer_list>
#include <vector>

namespace rr::test {
namespace {

class InterpolationTest : public PhysicsTest {
protected:
    static constexpr float kSixtieth = 1.0f / 60.0f;

    // A ball with no gravity, in a lane of its own.
    GameObject* ball(const char* name, RigidbodyInterpolation mode, float lane) {
        GameObject* go = sphere(name, Vec3(0, 5, lane), 0.2f, 1);
        bodyOf(go)->useGravity = false;
        bodyOf(go)->interpolation = mode;
        return go;
    }
    // Into the world, then off along +x at 3 units a second.
    void launch(std::initializer_list<GameObject*> balls) {
        frames(1, kSixtieth);
        for (GameObject* go : balls) bodyOf(go)->setVelocity(Vec3(3, 0, 0));
    }
    static float drawnX(const GameObject* go) { return go->transform()->displayMatrix()[3].x; }
};

TEST_F(InterpolationTest, AnInterpolatedBodyIsDrawnMovingEvenlyBetweenSteps) {
    GameObject* smooth = ball("Smooth", RigidbodyInterpolation::Interpolate, 0);
    GameObject* stepped = ball("Stepped", RigidbodyInterpolation::None, 2);
    launch({smooth, stepped});
    frames(6, kSixtieth);
    std::vector<float> smoothMoves, steppedMoves;
    float smoothAt = drawnX(smooth), steppedAt = drawnX(stepped);
    for (int i = 0; i < 30; ++i) {
        frames(1, kSixtieth);
        smoothMoves.push_back(drawnX(smooth) - smoothAt);
        steppedMoves.push_back(drawnX(stepped) - steppedAt);
        smoothAt = drawnX(smooth);
        steppedAt = drawnX(stepped);
        // Drawn at most one step behind where the body is, never ahead of it.
        const float behind = smooth->transform()->position().x - drawnX(smooth);
        EXPECT_GE(behind, -1e-4f) << i;
        EXPECT_LE(behind, 3.0f * 0.02f + 1e-4f) << i;
    }
    for (std::size_t i = 0; i < smoothMoves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(smoothMoves[i], 3.0f / 60.0f, 2e-3f) << "even steps on screen";
    }
    int stillFrames = 0;
    for (float m : steppedMoves) stillFrames += m < 1e-5f ? 1 : 0;
    EXPECT_EQ(stillFrames, 5) << "without interpolation one frame in six shows no movement";
    EXPECT_EQ(stepped->transform()->displayMatrix(), stepped->transform()->localToWorldMatrix());
}

TEST_F(InterpolationTest, OnlyDrawingIsAffected) {
    // The same flight with and without interpolation goes exactly the same way: the transform
    // game code reads is the physics pose.
    GameObject* a = ball("A", RigidbodyInterpolation::Interpolate, 0);
    GameObject* b = ball("B", RigidbodyInterpolation::None, 2);
    launch({a, b});
    for (int i = 0; i < 50; ++i) {
        frames(1, kSixtieth);
        ASSERT_EQ(a->transform()->position().x, b->transform()->position().x) << i;
    }
    EXPECT_GT(a->transform()->position().x, 2.0f);
}

TEST_F(InterpolationTest, NoGlideFromWhereTheBodyWasNotMovedByPhysics) {
    // Revealed kinematic and then let go (an enemy scaled in), or put somewhere by code (a
    // pooled shot fired again): drawn from where it then is, never from an older pose.
    struct Case {
        const char* what;
        void (*change)(GameObject* go);
    };
    const Case cases[] = {
        {"kinematic, then dynamic",
         [](GameObject* go) {
             go->getComponent<RigidBody>()->setKinematic(true);
             go->transform()->setPosition(Vec3(40, 5, 0));
         }},
        {"teleported", [](GameObject* go) { go->transform()->setPosition(Vec3(40, 5, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = ball("Ball", RigidbodyInterpolation::Interpolate, 0);
        launch({go});
        frames(10, kSixtieth);
        c.change(go);
        frames(3, kSixtieth);
        go->getComponent<RigidBody>()->setKinematic(false);
        go->getComponent<RigidBody>()->setVelocity(Vec3(3, 0, 0));
        for (int i = 0; i < 6; ++i) {
            frames(1, kSixtieth);
            EXPECT_NEAR(drawnX(go), go->transform()->position().x, 3.0f * 0.02f + 1e-4f) << i;
            EXPECT_GE(drawnX(go), 40.0f - 1e-4f) << i;
        }
        destroy(go);
        frames(1, kSixtieth);
    }
}

TEST_F(InterpolationTest, ChildrenFollowTheirOwnBodyAndTheOffsetGoesWithTheBody) {
    GameObject* carrier = ball("Carrier", RigidbodyInterpolation::Interpolate, 0);
    launch({carrier});
    // A mesh-like child follows its body's drawn pose; a body of its own under it is drawn
    // where it is.
    GameObject* decoration = createObject("Decoration", carrier->transform());
    decoration->transform()->setLocalPosition(Vec3(0, 1, 0));
    GameObject* passenger = sphere("Passenger", Vec3(0, 7, 0), 0.1f, 1);
    passenger->transform()->setParent(carrier->transform(), true);
    bodyOf(passenger)->isKinematic = true;
    frames(4, kSixtieth);
    const Mat4 carrierOffset = carrier->transform()->displayMatrix() * glm::inverse(carrier->transform()->localToWorldMatrix());
    const Mat4 expected = carrierOffset * decoration->transform()->localToWorldMatrix();
    const Mat4 drawn = decoration->transform()->displayMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(drawn[c][r], expected[c][r], 1e-4f);
    EXPECT_GT(carrier->transform()->position().x - drawnX(carrier), 1e-3f) << "the carrier is drawn behind";
    EXPECT_EQ(passenger->transform()->displayMatrix(), passenger->transform()->localToWorldMatrix());
    // Switched off, the body no longer offsets its transform.
    carrier->setActive(false);
    EXPECT_EQ(carrier->transform()->displayOffset, nullptr);
    EXPECT_EQ(decoration->transform()->displayMatrix(), decoration->transform()->localToWorldMatrix());
}

} // namespace
} // namespace rr::test
