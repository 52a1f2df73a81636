// Animators authored in scene data (triggers, bools, state-entered events, root motion), particle
// effects (bursts, lifetime, gravity, stop), and materials shared or copied per renderer.

#include "PresentationFixture.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/ui/UiTweens.h"

#include <gmock/gmock.h>

namespace rr {
namespace {

using test::PresentationFixture;

// A gun with an idle bob, two fire kicks and a victory hop that walks forward, plus a door
// that swings open once when its animator is switched on.
constexpr const char* kScene = R"({"objects": [
  {"name": "Gun", "components": [{"type": "Animator", "fields": {
     "defaultState": "Idle",
     "clips": [
       {"name": "Idle", "length": 1, "curves": [{"path": "Model", "property": "Position",
          "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0.05, 0]}, {"time": 1, "value": [0, 0, 0]}]}]},
       {"name": "Fire", "curves": [{"path": "Model", "property": "Rotation",
          "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.1, "value": [-40, 0, 0]}, {"time": 0.2, "value": [0, 0, 0]}]}]},
       {"name": "Hop", "length": 1, "curves": [{"path": "", "property": "Position",
          "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 2]}]}]}],
     "states": [
       {"name": "Idle", "clip": "Idle", "loop": true, "fade": 0},
       {"name": "Fire0", "clip": "Fire", "trigger": "Fire0", "next": "Idle", "fade": 0},
       {"name": "Fire1", "clip": "Fire", "trigger": "Fire1", "next": "Idle", "fade": 0},
       {"name": "Victory", "clip": "Hop", "boolName": "won", "loop": true, "fade": 0}]}}],
   "children": [{"name": "Model"}]},
  {"name": "Door", "components": [{"type": "Animator", "enabled": false, "fields": {
     "defaultState": "Open",
     "clips": [{"name": "Swing", "curves": [{"path": "Hinge", "property": "Rotation",
        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}]}],
     "states": [{"name": "Open", "clip": "Swing", "fade": 0}]}}],
   "children": [{"name": "Hinge"}]}
]})";

// Loads the gun and the door anew for each test, keeps the pointers the tests need and records
// each state the gun enters, in order.
class AnimatorTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // The assertion ends SetUp on a failed load, before the lookups below would use objects
        // that are not there.
        ASSERT_TRUE(SceneManager::loadFromString(kScene, "anim")) << SceneManager::lastError();
        gun = findObject("Gun")->getComponent<Animator>();
        model = findObject("Gun")->transform()->find("Model");
        // Subscribed after loading, so the first entry into the default Idle state is not part of
        // the recorded list.
        gun->stateEntered.subscribe([this](const std::string& s) { entered.push_back(s); });
    }
    Animator* gun = nullptr;
    Transform* model = nullptr;
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, IdleLoopsAndTriggersPlayTheirClipThenReturn) {
    seconds(0.5f);
    EXPECT_EQ(gun->currentState(), "Idle");
    EXPECT_NEAR(model->localPosition().y, 0.05f, 2e-3f); // top of the bob
    gun->setTrigger("Fire1");
    // A trigger is only stored when set. The state changes when the animator next updates, hence
    // the single frame.
    frames(1);
    EXPECT_EQ(gun->currentState(), "Fire1");
    seconds(0.1f);
    // Euler angles are read back in the range 0 to 360, so the clip's -40 appears as 320.
    EXPECT_NEAR(model->localEulerAngles().x, 320.0f, 3.0f); // kicked up by 40 degrees
    // The Fire clip gives no length, so its last key at 0.2 s ends it. By now more than 0.25 s
    // have passed and "next" has led back to Idle.
    seconds(0.15f);
    EXPECT_EQ(gun->currentState(), "Idle");
    // Fire retriggers itself: the same trigger twice enters the state twice.
    gun->setTrigger("Fire0");
    frames(2);
    gun->setTrigger("Fire0");
    frames(2);
    // The second Fire0 comes two frames into the first, long before the clip is over, so the state
    // is entered again directly with no Idle in between.
    EXPECT_THAT(entered, ::testing::ElementsAre("Fire1", "Idle", "Fire0", "Fire0"));
    // A trigger no state listens to stays set and does nothing.
    gun->setTrigger("Reload");
    seconds(0.3f);
    EXPECT_EQ(gun->currentState(), "Idle");
}

TEST_F(AnimatorTest, BoolsEnterStatesAndRootMotionMovesTheObject) {
    Transform* t = gun->transform();
    gun->setBool("won", true);
    EXPECT_TRUE(gun->getBool("won"));
    // A bool that was never set reads as false and is no error.
    EXPECT_FALSE(gun->getBool("lost"));
    // Root motion off: the root curve sets the local position, so the hop stays on the spot.
    frames(1);
    EXPECT_EQ(gun->currentState(), "Victory");
    seconds(0.5f);
    // The hop covers 2 units in 1 s, so half a second in it stands at 1.
    EXPECT_NEAR(t->localPosition().z, 1.0f, 0.05f);
    seconds(1.0f);
    // After 1.5 s the loop has started over and z is back within 0 to 2. Movement that added up
    // across loops would have reached about 3.
    EXPECT_LT(t->position().z, 2.0f);

    // Root motion on: each loop adds the clip's movement, turned with the object.
    gun->applyRootMotion = true;
    t->setPosition(Vec3(0));
    t->setEulerAngles({0, 90, 0});
    // Restarts the clip after the object has been moved and turned, so that exactly two full loops
    // are measured from the origin.
    gun->play("Victory");
    seconds(2.0f);
    // Two loops of 2 units make 4. The clip moves along z, and the 90 degree turn about Y swings
    // that onto world x.
    EXPECT_NEAR(t->position().x, 4.0f, 0.1f);
    EXPECT_NEAR(t->position().z, 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, EnablingAnAnimatorPlaysItsDefaultStateFromTheStart) {
    Animator* door = findObject("Door")->getComponent<Animator>();
    Transform* hinge = findObject("Door")->transform()->find("Hinge");
    seconds(1.0f);
    // A full second passes with the animator disabled, twice the length of the swing, and the
    // hinge must not have moved.
    EXPECT_NEAR(hinge->localEulerAngles().y, 0.0f, 1e-3f);
    door->setEnabled(true);
    seconds(0.25f);
    // A quarter second is half of the 0.5 s swing, so about 45 degrees are expected. Had time run
    // on while it was disabled, the hinge would already be at 90.
    EXPECT_GT(hinge->localEulerAngles().y, 20.0f);
    EXPECT_LT(hinge->localEulerAngles().y, 70.0f);
    seconds(1.0f);
    // The state has neither a loop nor a next state, so the last key's value is held.
    EXPECT_NEAR(hinge->localEulerAngles().y, 90.0f, 0.5f); // and it stays open
}

TEST_F(PresentationFixture, ParticleBurstLivesItsLifetimeAndFalls) {
    GameObject* go = createObject("Hit");
    go->transform()->setPosition({0, 5, 0});
    // Switched off before the component is added, so that nothing plays until all the fields below
    // are set.
    go->setActive(false);
    auto* ps = go->addComponent<ParticleSystem>();
    ps->bursts = {{0, 30}, {0.5f, 10}};
    ps->duration = 1;
    ps->startLifetime = 0.8f;
    ps->startLifetimeRandom = 0;
    ps->startSpeed = 0;
    ps->drag = 0;
    ps->startColor = Color::fromHex(0xff0000);
    go->setActive(true); // pooled effects play when activated
    EXPECT_TRUE(ps->isPlaying());
    // The burst at time 0 is emitted by the activation itself, with no frame run yet.
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_EQ(ps->particles()[0].color, Color::fromHex(0xff0000));
    seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 40);
    // Gravity: about g t^2 / 2 after 0.5 s.
    EXPECT_NEAR(ps->particles()[0].position.y, 5 - 0.5f * 9.81f * 0.25f, 0.15f);
    // The time is now 0.9 s. The first burst ended at 0.8, while the ten particles born at 0.5
    // live until 1.3.
    seconds(0.4f);
    EXPECT_EQ(ps->particleCount(), 10); // the first burst has died
    seconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    // Playing ends only when the duration of 1 s is over and the last particle is gone, which
    // holds at 1.5 s.
    EXPECT_FALSE(ps->isPlaying());

    ps->loop = true;
    ps->play();
    // Stopping ends the emission but spares the living particles. With loop set, the bursts would
    // otherwise come again and the system would not finish.
    ps->stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()); // the burst still flies
    seconds(1.0f);
    EXPECT_FALSE(ps->isPlaying());
    ps->play();
    go->setActive(false); // back to the pool: nothing left over
    // Unlike stop, deactivation drops the particles at once, so a pooled effect does not come back
    // with old ones.
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(PresentationFixture, SharedMaterialsRecolourEveryRendererAndCopiesOnlyOne) {
    auto shared = std::make_shared<Material>(Color::white());
    MeshRenderer* a = createObject("A")->addComponent<MeshRenderer>();
    MeshRenderer* b = createObject("B")->addComponent<MeshRenderer>();
    a->materials = {shared};
    b->materials = {shared};
    a->sharedMaterial()->setColor("_Color", Color::red());
    EXPECT_EQ(b->sharedMaterial()->color, Color::red());
    // The first call gives this renderer a copy of the shared material, made after the
    // recolouring, which is why the copy is red as well.
    Material* own = b->material();
    EXPECT_NE(own, shared.get());
    own->setColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(b->material(), own); // made once, then kept
    // The tint was set on the copy only. The shared material still answers with white, whereas an
    // unknown property name answers with clear.
    EXPECT_EQ(shared->getColor("_TintColor"), Color::white());
    EXPECT_EQ(own->getColor("_Color"), Color::red());
    EXPECT_EQ(own->getColor("_Unknown"), Color::clear());
    own->setTextureOffset("_MainTex", {0.25f, 0});
    EXPECT_EQ(own->mainTextureOffset, Vec2(0.25f, 0));
    b->setSharedMaterial(shared); // back to the shared one
    EXPECT_EQ(b->sharedMaterial(), shared.get());

    // A material colour tween ends with its owner.
    tween::color(a, a->sharedMaterialRef(), Color::blue(), 0.2f);
    // Longer than the 0.2 s tween, so the final colour must be reached. It is written to the
    // shared material although the tween belongs to one renderer.
    seconds(0.3f);
    EXPECT_EQ(shared->color, Color::blue());
}

TEST_F(PresentationFixture, SceneFilesNameMeshesMaterialsAndTextures) {
    const char* scene = R"({"objects": [
      {"name": "Line", "components": [{"type": "MeshRenderer", "fields": {"mesh": "quad",
         "materials": [{"shader": "unlit", "color": "#ff8000", "texture": "arrows", "offset": [0.5, 0]}]}}]},
      {"name": "Tri", "components": [{"type": "MeshRenderer", "fields": {
         "mesh": {"vertices": [[0,0,0], [1,0,0], [0,1,0]], "triangles": [0, 1, 2]}, "materials": ["Ground"]}}]}]})";
    ASSERT_TRUE(SceneManager::loadFromString(scene, "meshes")) << SceneManager::lastError();
    auto* line = findObject("Line")->getComponent<MeshRenderer>();
    EXPECT_EQ(line->mesh, Mesh::primitive("quad"));
    EXPECT_EQ(line->sharedMaterial()->shader, ShaderKind::Unlit);
    EXPECT_EQ(line->sharedMaterial()->mainTexture, Texture::load("arrows"));
    EXPECT_EQ(line->sharedMaterial()->mainTextureOffset, Vec2(0.5f, 0));
    auto* tri = findObject("Tri")->getComponent<MeshRenderer>();
    ASSERT_EQ(tri->mesh->indices.size(), 3u);
    // The right-hand normal of (0,0,0), (1,0,0), (0,1,0) is +Z.
    EXPECT_NEAR(tri->mesh->vertices[0].normal.z, 1.0f, 1e-5f);
    EXPECT_EQ(tri->sharedMaterial(), Material::load("Ground").get()); // library materials are shared

    struct Bad {
        const char* fields;
        const char* error;
    };
    for (const Bad& bad : {Bad{R"("mesh": "teapot")", "unknown mesh \"teapot\""},
                           Bad{R"("mesh": {"vertices": [[0,0,0]], "triangles": [0, 1, 2]})", "index 1 is past the vertex list"},
                           Bad{R"("materials": ["NoSuchMaterial"])", "no material named \"NoSuchMaterial\""},
                           Bad{R"("materials": [{"shader": "toon"}])", "unknown shader \"toon\""},
                           Bad{R"("materials": [{"texture": "nope"}])", "no texture named \"nope\""}}) {
        const std::string text = std::string(R"({"objects": [{"components": [{"type": "MeshRenderer", "fields": {)") +
                                 bad.fields + "}}]}]}";
        LogCapture capture;
        EXPECT_FALSE(SceneManager::loadFromString(text, "bad"));
        EXPECT_THAT(SceneManager::lastError(), ::testing::HasSubstr(bad.error));
    }
}

TEST_F(PresentationFixture, PrimitivesFaceOutwards) {
    for (const char* name : {"box", "sphere", "capsule", "cylinder", "plane", "quad", "roundedBox", "cone", "wedge"}) {
        MeshRef m = Mesh::primitive(name);
        ASSERT_NE(m, nullptr) << name;
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const Vertex& a = m->vertices[m->indices[i]];
            const Vertex& b = m->vertices[m->indices[i + 1]];
            const Vertex& c = m->vertices[m->indices[i + 2]];
            const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(n) < 1e-7f) continue; // pole slivers
            ASSERT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0) << name << " triangle " << i / 3;
        }
    }
    EXPECT_NEAR(Mesh::primitive("capsule")->boundsMax.y, 1.0f, 1e-4f);
    EXPECT_NEAR(Mesh::primitive("sphere")->boundsMax.x, 0.5f, 1e-4f);
    // The cone and the gable stand in the unit footprint the cylinder and the box fill.
    EXPECT_NEAR(Mesh::primitive("cone")->boundsMax.y, 1.0f, 1e-4f);
    EXPECT_NEAR(Mesh::primitive("cone")->boundsMax.x, 0.5f, 1e-2f);
    EXPECT_NEAR(Mesh::primitive("wedge")->boundsMax.y, 0.5f, 1e-4f);
    EXPECT_NEAR(Mesh::primitive("wedge")->boundsMin.z, -0.5f, 1e-4f);
    EXPECT_EQ(Mesh::primitive("teapot"), nullptr);
}

// The settings' grounds and roads repeat dozens of times across a level: a seam where a
// texture wraps would draw a grid over the ground. Across each wrap the colour may step no more
// than it does anywhere inside the texture.
TEST_F(PresentationFixture, GroundTexturesTileWithoutSeams) {
    for (const char* name : {"grass", "sand", "snow", "planks", "cobbles", "water", "tiles", "rows", "gravel", "windows", "lit_windows"}) {
        TextureRef t = Texture::load(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->repeat) << name;
        auto step = [&](int x0, int y0, int x1, int y1) {
            const Color a = t->getPixel(x0, y0), b = t->getPixel(x1, y1);
            return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        };
        float inside = 0, seam = 0;
        for (int i = 0; i < t->height; ++i)
            for (int j = 0; j + 1 < t->width; ++j) inside = std::max({inside, step(j, i, j + 1, i), step(i, j, i, j + 1)});
        for (int i = 0; i < t->height; ++i)
            seam = std::max({seam, step(t->width - 1, i, 0, i), step(i, t->height - 1, i, 0)});
        EXPECT_LE(seam, inside + 0.02f) << name;
        // A pattern, not a flat colour: the tint alone would do for that.
        EXPECT_GT(inside, 0.01f) << name;
    }
}

} // namespace
} // namespace rr
