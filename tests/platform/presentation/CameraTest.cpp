// Cameras: screen to world and back, rays, culling layers; and the virtual camera rig: the
// live camera by priority, the blend when it changes, follow offsets and shake.

#include "PresentationFixture.h"

#include "platform/camera/VirtualCamera.h"
#include "platform/render/Camera.h"

#include <gmock/gmock.h>

namespace rr {
namespace {

using test::PresentationFixture;

Camera* makeCamera(const Vec3& position, const Vec3& euler, bool main = true) {
    GameObject* go = createObject("Camera");
    if (main) go->tag = "MainCamera";
    go->transform()->setPosition(position);
    go->transform()->setEulerAngles(euler);
    return go->addComponent<Camera>();
}

void expectNear(const Vec3& a, const Vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(PresentationFixture, WorldPointsLandWhereTheCameraLooks) {
    Camera* cam = makeCamera({0, 2, -10}, {0, 0, 0});
    // Straight ahead: the screen centre, at its distance.
    expectNear(cam->worldToScreenPoint({0, 2, 0}), {540, 960, 10}, 1e-3f, "ahead");
    // +X shows on the right, +Y at the top (origin bottom-left).
    const Vec3 right = cam->worldToScreenPoint({1, 2, 0});
    const Vec3 up = cam->worldToScreenPoint({0, 3, 0});
    EXPECT_GT(right.x, 540);
    EXPECT_NEAR(right.y, 960, 1e-3f);
    EXPECT_GT(up.y, 960);
    // The top edge of the view at distance 10 is tan(30°) * 10 above the axis.
    const float edge = std::tan(30.0f * kDeg2Rad) * 10.0f;
    EXPECT_NEAR(cam->worldToScreenPoint({0, 2 + edge, 0}).y, 1920, 1e-2f);
    // Behind the camera: negative depth.
    EXPECT_LT(cam->worldToScreenPoint({0, 2, -20}).z, 0);
}

struct RoundTrip {
    const char* name;
    Vec3 position, euler;
    bool ortho;
    int width, height;
};

class CameraRoundTrip : public PresentationFixture, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(CameraRoundTrip, ScreenToWorldAndBack) {
    const RoundTrip& c = GetParam();
    Screen::setSize(c.width, c.height);
    Camera* cam = makeCamera(c.position, c.euler);
    cam->orthographic = c.ortho;
    for (const Vec3 screen : {Vec3(0, 0, 10), Vec3(100, 1700, 3.5f), Vec3(c.width * 0.5f, c.height * 0.5f, 50),
                              Vec3(c.width, c.height, 1)}) {
        const Vec3 world = cam->screenToWorldPoint(screen);
        expectNear(cam->worldToScreenPoint(world), screen, 2e-2f, "round trip");
        // The depth is the distance along the camera's forward axis.
        EXPECT_NEAR(glm::dot(world - cam->transform()->position(), cam->transform()->forward()), screen.z, 1e-3f);
        // A ray through the same pixel passes through the point.
        const Ray ray = cam->screenPointToRay(Vec2(screen));
        const Vec3 toPoint = world - ray.origin;
        EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0, 1e-3f * std::max(1.0f, glm::length(toPoint)));
        EXPECT_GT(glm::dot(toPoint, ray.direction), -1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraRoundTrip,
                         ::testing::Values(RoundTrip{"level_view", {0, 6, -8}, {25, 10, 0}, false, 1080, 1920},
                                           RoundTrip{"landscape", {3, 1, 2}, {-10, 200, 5}, false, 1920, 1080},
                                           RoundTrip{"orthographic", {0, 10, 0}, {90, 0, 0}, true, 1080, 1920}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresentationFixture, MainCameraIsTheEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = makeCamera({0, 0, 0}, {0, 0, 0}, false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* cam = makeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), cam);
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_THAT(Camera::allCameras(), ::testing::ElementsAre(other));
    // The hidden-enemy layer is left out of a mask.
    cam->cullingMask.value &= ~(1u << 29);
    EXPECT_FALSE(cam->cullingMask.contains(29));
    EXPECT_TRUE(cam->cullingMask.contains(26));
}

class CameraRigTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        cam = makeCamera({0, 0, 0}, {0, 0, 0});
        brain = cam->gameObject()->addComponent<CameraBrain>();
        brain->blendTime = 0.5f;
    }
    VirtualCamera* makeVcam(const std::string& name, int priority, const Vec3& position) {
        GameObject* go = createObject(name);
        go->transform()->setPosition(position);
        auto* v = go->addComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndChangesBlend) {
    VirtualCamera* gameplay = makeVcam("Gameplay", 10, {0, 5, -10});
    VirtualCamera* shop = makeVcam("Shop", 0, {20, 1, 0});
    frames(1);
    // The first live camera is a cut.
    EXPECT_EQ(brain->liveCamera(), gameplay);
    expectNear(cam->transform()->position(), {0, 5, -10}, 1e-4f, "first shot");

    std::vector<std::string> activated;
    brain->cameraActivated.subscribe([&](VirtualCamera* now, VirtualCamera*) { activated.push_back(now->gameObject()->name); });
    shop->priority = 11;
    frames(1);
    EXPECT_EQ(brain->liveCamera(), shop);
    EXPECT_TRUE(brain->isBlending());
    const Vec3 mid = cam->transform()->position();
    EXPECT_GT(mid.x, 0.0f);
    EXPECT_LT(mid.x, 20.0f);
    seconds(0.25f);
    const float halfway = cam->transform()->position().x;
    EXPECT_NEAR(halfway, 10.0f, 2.0f); // an eased blend is near the middle at half time
    seconds(0.3f);
    EXPECT_FALSE(brain->isBlending());
    expectNear(cam->transform()->position(), {20, 1, 0}, 1e-4f, "after the blend");

    // Disabling the live camera hands back to the next one.
    shop->setEnabled(false);
    frames(1);
    EXPECT_EQ(brain->liveCamera(), gameplay);
    EXPECT_THAT(activated, ::testing::ElementsAre("Shop", "Gameplay"));
}

TEST_F(CameraRigTest, PriorityTieGoesToTheMostRecentlyEnabled) {
    VirtualCamera* a = makeVcam("A", 10, {0, 0, 0});
    VirtualCamera* b = makeVcam("B", 10, {1, 0, 0});
    frames(1);
    EXPECT_EQ(brain->liveCamera(), b);
    a->setEnabled(false);
    a->setEnabled(true);
    frames(1);
    EXPECT_EQ(brain->liveCamera(), a);
}

TEST_F(CameraRigTest, FollowKeepsTheOffsetAndLooksAtTheTarget) {
    GameObject* rig = createObject("Rig");
    rig->transform()->setPosition({5, 0, 5});
    rig->transform()->setEulerAngles({0, 90, 0}); // facing +X
    VirtualCamera* v = makeVcam("Gameplay", 10, {0, 0, 0});
    v->follow = rig->transform();
    v->lookAt = rig->transform();
    v->followOffset = {0, 3, -6};
    frames(1);
    // With the world-up binding the offset turns with the rig's heading: behind it is -X.
    expectNear(cam->transform()->position(), {-1, 3, 5}, 1e-3f, "follow");
    const Vec3 fwd = cam->transform()->forward();
    expectNear(fwd, math::normalized(Vec3(6, -3, 0)), 1e-3f, "look at");
    rig->transform()->setPosition({5, 0, 25});
    frames(1);
    expectNear(cam->transform()->position(), {-1, 3, 25}, 1e-3f, "moved with the rig");
}

// A rig that pitches up (at something in the air) tips the view with it, unless the look-at
// offset is bound to the rig's heading only.
TEST_F(CameraRigTest, AnAimBoundToTheHeadingStaysLevelWhenTheTargetPitches) {
    GameObject* rig = createObject("Rig");
    rig->transform()->setEulerAngles({-40, 90, 0}); // facing +X, pitched up
    VirtualCamera* v = makeVcam("Gameplay", 10, {0, 0, 0});
    v->follow = rig->transform();
    v->lookAt = rig->transform();
    v->followOffset = {0, 2, -4};
    v->lookAtOffset = {0, -2, 10};
    const struct {
        FollowBinding binding;
        Vec3 looksAt;
    } cases[] = {
        {FollowBinding::LockToTargetWithWorldUp, {10, -2, 0}},
        {FollowBinding::World, {0, -2, 10}},
    };
    for (const auto& c : cases) {
        v->aimBinding = c.binding;
        frames(1);
        const Vec3 eye = cam->transform()->position();
        expectNear(cam->transform()->forward(), math::normalized(c.looksAt - eye), 1e-3f, "level view");
    }
    v->aimBinding = FollowBinding::LockToTarget;
    frames(1);
    EXPECT_GT(cam->transform()->forward().y, 0.2f) << "the whole turn: the view tips up with the rig";
}

TEST_F(CameraRigTest, NoiseAmplitudeShakesTheViewAndZeroStopsIt) {
    VirtualCamera* v = makeVcam("Gameplay", 10, {0, 2, -5});
    auto* noise = v->gameObject()->addComponent<CameraNoise>();
    frames(2);
    const Quat rest = cam->transform()->rotation();
    noise->amplitudeGain = 3;
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        largest = std::max(largest, math::angle(rest, cam->transform()->rotation()));
    }
    EXPECT_GT(largest, 0.5f);
    noise->amplitudeGain = 0;
    frames(1);
    EXPECT_NEAR(math::angle(rest, cam->transform()->rotation()), 0.0f, 1e-3f);
}

} // namespace
} // namespace rr
