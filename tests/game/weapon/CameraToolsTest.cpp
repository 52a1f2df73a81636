// The follow camera's orbit under the mouse and the balloon arc tool.

#include "game/support/LevelFixture.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/window/Screen.h"
#include "weapon/ArcCreator.h"
#include "weapon/CameraController.h"

#include <cmath>

namespace rr::test {
namespace {

// Pointer and screen state are static, so they outlive a single test. They are reset after the
// base set-up and the pointer is released again before the base tear-down, so a pointer left down
// by one test cannot steer the next.
class CameraToolsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        Screen::reset();
        Input::releaseAll();
    }
    void TearDown() override {
        Input::releaseAll();
        LevelFixture::TearDown();
    }
};

TEST_F(CameraToolsTest, TheOrbitKeepsItsPitchBetweenTenAndFortyFiveDegrees) {
    LevelSpec spec;
    spec.withRig = false;
    spec.extraObjects = R"(
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -8], "components": [{"type": "Camera"}]},
      {"id": "root", "name": "Root", "position": [0, 1, 10]},
      {"name": "Follow", "components": [{"type": "CameraController", "fields": {"APRRoot": "#root"}}]})";
    // The scene is loaded again for each direction, so the downward run does not start from the
    // pitch the upward run ended with.
    for (float push : {+60.0f, -60.0f}) { // pixels per frame up, then down
        load(spec);
        frames(2);
        auto* follow = findObjectOfType<CameraController>();
        ASSERT_NE(follow, nullptr);
        Vec2 p(540, 960);
        for (int f = 0; f < 200; ++f) {
            p.y += push;
            // At 60 pixels a frame the pointer goes from 960 to 1860 in 15 frames. The 16th would
            // give 1920, so it returns to 960, a single swipe of 900 pixels against the push. The
            // limits must hold through that too.
            if (p.y > 1900 || p.y < 20) p.y = 960; // a jump back counts as a swipe the other way once
            Input::movePointer(p);
            frames(1);
            // currentY holds the pitch negated, so 10 to 45 degrees here is -10 to -45 in the
            // field. Checking inside the loop catches an overshoot that lasts only one frame.
            const float pitch = -follow->currentY;
            ASSERT_GE(pitch, 10.0f - 1e-4f);
            ASSERT_LE(pitch, 45.0f + 1e-4f);
        }
        // The camera has settled at the orbit radius, looking down at the root.
        const Transform* cam = Camera::main()->transform();
        const Vec3 root = runtime->find("Root")->transform()->position();
        const Vec3 d = cam->position() - root;
        EXPECT_NEAR(math::magnitude(d), 10.0f, 0.3f);
        // The elevation of the camera above the root, in degrees: a height of 5 at distance 10
        // gives asin(0.5) = 30. The bounds are one degree wider than the pitch limits.
        const float down = std::asin(d.y / math::magnitude(d)) * 180.0f / 3.14159265f;
        EXPECT_GE(down, 9.0f);
        EXPECT_LE(down, 46.0f);
    }
}

class ArcTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        std::string err;
        // Registered before the load because the scene's baloonBlueprint field refers to it by
        // this name.
        ASSERT_TRUE(Resources::templateFromString("TestBalloon", R"({"name": "Balloon", "scale": [0.5, 0.6, 0.5],
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]})", err)) << err;
        LevelSpec spec;
        spec.withRig = false;
        spec.extraObjects = R"({"name": "Arc", "components": [{"type": "ArcCreator", "fields": {
            "baloonBlueprint": "TestBalloon",
            "baloonMaterials": [{"name": "ArcA", "color": "#ff0000"}, {"name": "ArcB", "color": "#00ff00"}]}}]})";
        load(spec);
        frames(1);
        arc = findObjectOfType<ArcCreator>();
        ASSERT_NE(arc, nullptr);
    }
    // Borrowed from the loaded scene. A failed assertion in SetUp skips the test body, so tests
    // can use it without a null check.
    ArcCreator* arc = nullptr;
};

TEST_F(ArcTest, EighteenRingsWhoseBalloonsAlternateTheMaterialsFromTheSecond) {
    arc->Create();
    Transform* t = arc->transform();
    ASSERT_EQ(t->childCount(), 18) << "yaw 0, 10, ... 170";
    for (int n = 0; n < 18; ++n) {
        Transform* ring = t->getChild(n);
        EXPECT_EQ(ring->gameObject()->name, "Baloon Root - " + std::to_string(n));
        EXPECT_TRUE(ring->gameObject()->activeSelf());
        // Each ring is turned 15 degrees further about X than the one before, and 90 about Z; it
        // keeps the yaw of the ring template's last balloon (180 with two materials).
        const Quat want = math::euler(15.0f * static_cast<float>(n), 180, 90);
        // A quaternion and its negation are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::abs(glm::dot(ring->localRotation(), want)), 1.0f, 1e-4f) << "ring " << n;
        ASSERT_EQ(ring->childCount(), 3); // the main balloon and one per material
        EXPECT_EQ(ring->getChild(0)->gameObject()->name, "Baloon - Main");
        const auto* first = ring->getChild(1)->gameObject()->getComponentInChildren<MeshRenderer>();
        const auto* second = ring->getChild(2)->gameObject()->getComponentInChildren<MeshRenderer>();
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->sharedMaterial(), arc->baloonMaterials[1].get()) << "x = 1 takes material 1";
        EXPECT_EQ(second->sharedMaterial(), arc->baloonMaterials[0].get());
    }
    // The angle advances once more after the last ring: ring 17 sits at 255 degrees and the field
    // ends at 270.
    EXPECT_NEAR(arc->baloonRotX, 18 * 15.0f, 1e-3f);
}

TEST_F(ArcTest, ASecondCreateReplacesTheFirstArc) {
    arc->Create();
    // A Ref tests false once its object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> firstRing = arc->transform()->getChild(0)->gameObject();
    arc->Create();
    frames(1);
    EXPECT_FALSE(firstRing) << "the first arc is destroyed";
    EXPECT_EQ(arc->transform()->childCount(), 18);
}

// The blueprint stays set and only the material list is empty. Not even an empty ring root may be
// left behind.
TEST_F(ArcTest, NoBalloonToMakeBuildsNothing) {
    arc->baloonMaterials.clear();
    arc->Create();
    EXPECT_EQ(arc->transform()->childCount(), 0);
}

} // namespace
} // namespace rr::test
