// Frames rendered offscreen (SDL's offscreen driver, software GL): the showcase shows its
// objects where the cameras and the layout put them, the sun casts shadows, hidden layers stay
// hidden, and dozens of ragdolls draw in a handful of instanced calls.

#include "PresentationFixture.h"

#include "platform/presentation/Presentation.h"
#include "platform/physics/ParticleRope.h"
#include "platform/render/Camera.h"
#include "platform/render/ChainLinkRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/ui/EventSystem.h"

#include <stb_image.h>

#include <filesystem>

namespace rr {
namespace {

class RenderTest : public test::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        WindowSettings w;
        w.width = 540;
        w.height = 960;
        w.vsync = false;
        std::string error;
        ASSERT_TRUE(presentation.start(w, error)) << error;
    }
    void TearDown() override {
        presentation.stop();
        PresentationFixture::TearDown();
    }
    // Renders and reads the frame back.
    void draw() {
        presentation.renderFrame();
        ASSERT_TRUE(presentation.readFrame(pixels, width, height));
    }
    // The colour at a screen point (origin bottom-left, like Input and cameras).
    Color at(Vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
        const std::uint8_t* q = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        return {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, 1};
    }
    Color atWorld(const Vec3& w) const { return at(Vec2(Camera::main()->worldToScreenPoint(w))); }
    Color atRect(const std::string& name) const {
        auto* rt = findObject(name)->getComponent<RectTransform>();
        Vec2 bl, tr;
        test::screenCorners(rt, bl, tr);
        return at((bl + tr) * 0.5f);
    }
    static float brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }

    Presentation presentation;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(RenderTest, ShowcaseShowsItsObjectsWhereTheyShouldBe) {
    ASSERT_TRUE(SceneManager::loadFileNow("levels/dev/showcase.json")) << SceneManager::lastError();
    frames(30);
    draw();
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);

    // 3D: the red and the blue enemy's bodies, the green ground, the sky above the horizon.
    const Color red = atWorld(findObject("Enemy 1")->transform()->find("Body")->position());
    EXPECT_GT(red.r, 0.6f);
    EXPECT_LT(red.g, 0.5f);
    const Color blue = atWorld(findObject("Enemy 2")->transform()->find("Body")->position());
    EXPECT_GT(blue.b, blue.r + 0.2f);
    const Vec3 groundPoint(1.8f, 0.0f, 6.0f);
    ASSERT_GT(Camera::main()->worldToScreenPoint(groundPoint).y, 340); // above the menu panel
    const Color ground = atWorld(groundPoint);
    EXPECT_GT(ground.g, ground.r + 0.1f);
    EXPECT_GT(ground.g, ground.b + 0.1f);
    const Color sky = at({270, 940});
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(brightness(sky), 0.6f);

    // UI over it: the green play button, the gold coin, the white panel.
    const Color play = atRect("Play");
    EXPECT_GT(play.g, play.r + 0.2f);
    EXPECT_GT(play.g, play.b + 0.2f);
    const Color coin = atRect("_COINPOS_");
    EXPECT_GT(coin.r, 0.8f);
    EXPECT_GT(coin.r, coin.b + 0.3f);
    const Color panel = at({45, 200}); // inside the panel's left margin
    EXPECT_GT(brightness(panel), 0.9f);

    // Text is drawn: the dark title letters cover part of their white panel, and nothing of
    // the title spills below its rect.
    auto darkShare = [&](const UiRect& r) {
        int dark = 0, total = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x, ++total)
                if (brightness(at({static_cast<float>(x), static_cast<float>(y)})) < 0.4f) ++dark;
        return total ? static_cast<float>(dark) / static_cast<float>(total) : 0.0f;
    };
    Vec2 bl, tr;
    test::screenCorners(findObject("Title")->getComponent<RectTransform>(), bl, tr);
    const float inTitle = darkShare({bl.x, bl.y, tr.x - bl.x, tr.y - bl.y});
    EXPECT_GT(inTitle, 0.08f);
    EXPECT_LT(inTitle, 0.6f);
    EXPECT_LT(darkShare({bl.x, bl.y - 20, tr.x - bl.x, 15}), 0.01f);

    // The PNG is the same frame.
    const auto file = std::filesystem::temp_directory_path() / "rr_showcase_test.png";
    std::string error;
    ASSERT_TRUE(presentation.saveScreenshot(file.string(), error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_EQ(std::memcmp(png, pixels.data(), pixels.size()), 0);
    stbi_image_free(png);
    std::filesystem::remove(file);
}

// A top-down sun over a ground plane, seen from a camera at an angle.
class LitScene : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        GameObject* camGo = createObject("Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->setPosition({0, 10, -10});
        camGo->transform()->lookAt(Vec3(0));
        cam = camGo->addComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        GameObject* sun = createObject("Sun");
        sun->transform()->setEulerAngles({90, 0, 0});
        sun->addComponent<Light>()->shadowStrength = 0.8f;
        GameObject* ground = createObject("Ground");
        ground->addComponent<MeshRenderer>()->materials = {std::make_shared<Material>(Color::fromHex(0xdddddd))};
        ground->getComponent<MeshRenderer>()->mesh = Mesh::primitive("plane");
    }
    GameObject* box(const Vec3& p, const Color& c) {
        GameObject* go = createObject("Box");
        go->transform()->setPosition(p);
        auto* r = go->addComponent<MeshRenderer>();
        r->mesh = Mesh::primitive("box");
        r->materials = {std::make_shared<Material>(c)};
        return go;
    }
    Camera* cam = nullptr;
};

TEST_F(LitScene, SunCastsASoftShadowUnderAFloatingBox) {
    box({0, 3, 0}, Color::fromHex(0x3060ff));
    frames(1);
    draw();
    const float under = brightness(atWorld({0, 0, 0}));
    const float beside = brightness(atWorld({2.5f, 0, 0}));
    EXPECT_LT(under, beside * 0.7f);
    // Soft: the edge is a gradient, between the two.
    const float edge = brightness(atWorld({0.5f, 0, 0}));
    EXPECT_GT(edge, under);
    EXPECT_LT(edge, beside);
}

TEST_F(LitScene, CameraSkipsLayersOutsideItsCullingMask) {
    GameObject* hidden = box({2, 0.5f, 0}, Color(1, 0, 1));
    hidden->layer = 29;
    cam->cullingMask.value &= ~(1u << 29);
    frames(1);
    draw();
    const Color off = atWorld({2, 0.5f, 0});
    EXPECT_LT(off.r - off.g, 0.2f); // the grey ground, not magenta
    hidden->layer = 26;
    draw();
    const Color on = atWorld({2, 0.5f, 0});
    EXPECT_GT(on.r - on.g, 0.4f);
}

// Culling: what the camera cannot see is not drawn, but a caster above the view still shades
// the ground the camera sees, and what neither the camera nor the sun's shadow map sees is left out.
TEST_F(LitScene, ACasterOutOfViewStillShadowsWhatIsInView) {
    frames(1);
    draw();
    const float lit = brightness(atWorld({0, 0, 0}));
    const int groundOnly = presentation.stats().instances;
    // High above the ground's centre: far above the top of the view, inside the sun's volume.
    GameObject* high = box({0, 25, 0}, Color(1, 0, 1));
    high->transform()->setLocalScale(Vec3(2));
    frames(1);
    draw();
    EXPECT_LT(brightness(atWorld({0, 0, 0})), lit * 0.7f);
    EXPECT_EQ(presentation.stats().instances, groundOnly + 1); // drawn in the shadow pass only
    // Far behind the camera: in neither volume.
    for (int i = 0; i < 20; ++i) box({static_cast<float>(i), 1, -300}, Color(1, 1, 0));
    frames(1);
    draw();
    EXPECT_EQ(presentation.stats().instances, groundOnly + 1);
}

// A straight rope across the view drawn as a chain of links in its templates' shared material.
class ChainScene : public LitScene {
protected:
    void SetUp() override {
        LitScene::SetUp();
        GameObject* a = createObject("From");
        a->transform()->setPosition({-3, 1, 0});
        GameObject* b = createObject("To");
        b->transform()->setPosition({3, 1, 0});
        GameObject* go = createObject("Chain");
        rope = go->addComponent<ParticleRope>();
        rope->particleCount = 7;
        rope->length = 6;
        rope->gravityScale = 0;
        rope->startAttachment = a->transform();
        rope->endAttachment = b->transform();
        chain = go->addComponent<ChainLinkRenderer>();
        links = std::make_shared<Material>(Color(1, 0, 0));
        chain->linkTemplates = {{Mesh::primitive("box"), links, Vec3(0.4f, 0.4f, 1.2f)},
                                {Mesh::primitive("box"), links, Vec3(0.4f, 0.4f, 1.2f)}};
        chain->rope = rope;
        rope->reset();
    }
    ParticleRope* rope = nullptr;
    ChainLinkRenderer* chain = nullptr;
    MaterialRef links;
};

TEST_F(ChainScene, LinksFollowTheRopeTurningAQuarterTurnEach) {
    frames(1);
    ASSERT_EQ(chain->segmentCount(), 6);
    for (int k = 0; k < chain->segmentCount(); ++k) {
        int which = -1;
        Mat4 m(1);
        ASSERT_TRUE(chain->linkAt(k, which, m));
        EXPECT_EQ(which, k % 2);
        const auto& p = rope->positions();
        const Vec3 mid = (p[static_cast<std::size_t>(k)] + p[static_cast<std::size_t>(k) + 1]) * 0.5f;
        EXPECT_LT(math::distance(Vec3(m[3]), mid), 1e-4f);
        // Its length axis runs along the segment, stretched to it (1 unit) times the template's 1.2.
        EXPECT_NEAR(glm::dot(Vec3(m[2]), Vec3(1, 0, 0)), 1.2f, 1e-3f);
        // Link 0 lies flat (its width axis horizontal), link 1 stands up (width axis vertical).
        const Vec3 width = math::normalized(Vec3(m[0]));
        EXPECT_NEAR(std::fabs(width.y), k % 2 == 0 ? 0.0f : 1.0f, 1e-3f) << "link " << k;
    }
    int which = 0;
    Mat4 m(1);
    EXPECT_FALSE(chain->linkAt(6, which, m));
    EXPECT_FALSE(chain->linkAt(-1, which, m));
}

TEST_F(ChainScene, TheChainIsDrawnAlongTheRopeInItsSharedMaterial) {
    frames(1);
    draw();
    const Color on = atWorld({0.5f, 1.2f, 0});
    EXPECT_GT(on.r - on.g, 0.4f) << "a red link over the rope";
    const Color off = atWorld({0.5f, 0, 2});
    EXPECT_LT(off.r - off.g, 0.2f) << "the grey ground beside it";
    links->color = Color(0, 0, 1); // tinting the shared material tints every link
    draw();
    const Color tinted = atWorld({0.5f, 1.2f, 0});
    EXPECT_GT(tinted.b - tinted.r, 0.4f);
}

TEST_F(LitScene, DozensOfRagdollsDrawInAFewInstancedCalls) {
    auto skin = std::make_shared<Material>(Color::fromHex(0xffd3b0));
    auto shirt = std::make_shared<Material>(Color::fromHex(0xff5a5f));
    const char* meshes[15] = {"capsule", "capsule", "sphere", "capsule", "capsule", "sphere", "capsule", "capsule",
                              "sphere", "capsule", "capsule", "box", "capsule", "capsule", "box"};
    for (int e = 0; e < 40; ++e) {
        GameObject* root = createObject("Enemy");
        root->transform()->setPosition({static_cast<float>(e % 8) - 4.0f, 0, static_cast<float>(e / 8) * 1.5f});
        for (int p = 0; p < 15; ++p) {
            GameObject* part = createObject("Part", root->transform());
            part->transform()->setLocalPosition({0, 0.1f * static_cast<float>(p), 0});
            part->transform()->setLocalScale(Vec3(0.2f));
            auto* r = part->addComponent<MeshRenderer>();
            r->mesh = Mesh::primitive(meshes[p]);
            r->materials = {p == 2 ? skin : shirt};
        }
    }
    frames(1);
    draw();
    const RenderStats& s = presentation.stats();
    EXPECT_GE(s.instances, 600 * 2); // every part in the shadow pass and the colour pass
    // Three meshes (plus the ground plane) in two passes; per-renderer colours do not split batches.
    EXPECT_LE(s.drawCalls, 10);
    // Giving one part its own material copy changes its colour, not the call count.
    findObject("Part")->getComponent<MeshRenderer>()->material()->color = Color(0, 1, 0);
    draw();
    EXPECT_LE(presentation.stats().drawCalls, 10);
}

} // namespace
} // namespace rr
