// Steady play allocates nothing: a small scene with what a level runs every frame (bodies at
// rest and in contact, a swinging jointed arm, an animator, a looping effect, value tweens with
// callbacks, a body leaving and entering the world as a pooled shot does, separate sounds)
// counted over seconds of frames once it has warmed up. The counter must see malloc as well as
// operator new for the count to mean anything, which the first test checks.

#include "app/AllocationCounter.h"
#include "support/RuntimeFixture.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SpareAudioSources.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/tween/Tween.h"

#include <cstdlib>

namespace rr::test {
namespace {

// Kept where the optimiser cannot see it go unused, so the malloc below really happens.
void* volatile g_kept = nullptr;

TEST(AllocationCounterTest, CountsMallocAsWellAsOperatorNew) {
    if (!mallocCounted()) GTEST_SKIP() << "this build cannot replace malloc (sanitizer or browser build)";
    const std::uint64_t before = heapAllocationCount();
    g_kept = std::malloc(40);
    std::free(g_kept);
    g_kept = std::calloc(3, 8);
    std::free(g_kept);
    auto* n = new int(3);
    g_kept = n;
    delete n;
    EXPECT_EQ(heapAllocationCount() - before, 3u) << "malloc, calloc and new each count once";
}

constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
  {"name": "Crate A", "position": [0, 0.5, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "RigidBody", "fields": {"mass": 2}}]},
  {"name": "Crate B", "position": [0, 1.5, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "RigidBody", "fields": {"mass": 2}}]},
  {"name": "Ball", "position": [3, 0.5, 0], "components": [
     {"type": "SphereCollider", "fields": {"radius": 0.5}}, {"type": "RigidBody", "fields": {"mass": 1}}]},
  {"id": "post", "name": "Post", "position": [-4, 4, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 0.2]}},
     {"type": "RigidBody", "fields": {"mass": 1, "isKinematic": true}}]},
  {"name": "Arm", "position": [-3, 4, 0], "components": [
     {"type": "CapsuleCollider", "fields": {"radius": 0.1, "height": 1.6, "direction": 0}},
     {"type": "RigidBody", "fields": {"mass": 3}},
     {"type": "ConfigurableJoint", "fields": {
        "connectedBody": "#post", "anchor": [-1, 0, 0], "autoConfigureConnectedAnchor": true,
        "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
        "angularXMotion": "Free", "angularYMotion": "Free", "angularZMotion": "Free"}}]},
  {"name": "Shot", "position": [6, 3, 0], "components": [
     {"type": "SphereCollider", "fields": {"radius": 0.2}},
     {"type": "RigidBody", "fields": {"mass": 0.5, "collisionDetectionMode": "ContinuousSpeculative"}}]},
  {"name": "Gun", "components": [{"type": "Animator", "fields": {
     "defaultState": "Idle",
     "clips": [{"name": "Idle", "length": 1, "curves": [{"path": "Model", "property": "Position",
        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0.05, 0]}, {"time": 1, "value": [0, 0, 0]}]}]}],
     "states": [{"name": "Idle", "clip": "Idle", "loop": true, "fade": 0}]}}],
   "children": [{"name": "Model"}]}
]})";

class SteadyAllocationTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        ASSERT_TRUE(SceneManager::loadFromString(kScene, "steady")) << SceneManager::lastError();
        GameObject* gun = findObject("Gun");
        ASSERT_NE(gun, nullptr);
        effect = gun->addComponent<ParticleSystem>();
        effect->loop = true;
        effect->emissionRate = 30;
        shot = findObject("Shot");
        ASSERT_NE(shot, nullptr);
        sound = std::make_shared<AudioClip>();
        sound->name = "blip";
        sound->sampleRate = 100;
        sound->samples.assign(20, 0.0f); // 0.2 s
    }

    // One frame of play: every few frames the shot leaves and enters the world again, a value
    // tween with callbacks starts (as a kill tweens the power bar), a sound plays apart.
    void playFrame(int frame) {
        if (frame % 20 == 0) shot->setActive(false);
        if (frame % 20 == 5) {
            shot->setActive(true);
            shot->transform()->setPosition(Vec3(6, 3, 0));
        }
        if (frame % 15 == 0) {
            Transform* model = findObject("Gun")->transform();
            float* value = &barValue;
            tween::to<float>(model, [value] { return *value; }, [value, model](float v) { *value = v + model->position().x; },
                             static_cast<float>(frame % 7), 0.1f)
                .onComplete([this, frame] { completed += frame > 0 ? 1 : 0; });
            tween::sequence(model).appendInterval(0.05f).appendCallback([this] { completed += 1; });
        }
        if (frame % 30 == 0) sounds.play(*effect, sound, 0.5f);
        frames(1);
    }

    ParticleSystem* effect = nullptr;
    GameObject* shot = nullptr;
    AudioClipRef sound;
    SpareAudioSources sounds;
    float barValue = 0;
    int completed = 0;
};

TEST_F(SteadyAllocationTest, AWarmedUpFrameOfPlayAllocatesNothing) {
    if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    // Warm up: every kind of event above happens several times, every kept buffer reaches the
    // size play needs.
    for (int f = 0; f < 180; ++f) playFrame(f);
    const std::uint64_t before = heapAllocationCount();
    for (int f = 180; f < 300; ++f) playFrame(f);
    const std::uint64_t allocations = heapAllocationCount() - before;
    EXPECT_EQ(allocations, 0u) << "heap allocations in 120 steady frames; run the game with --alloc-trace to see where";
    EXPECT_GT(completed, 10) << "the tweens ran";
    EXPECT_GT(effect->particleCount(), 0) << "the effect ran";
    EXPECT_EQ(sounds.size(), 1) << "one source served every sound";
}

} // namespace
} // namespace rr::test
