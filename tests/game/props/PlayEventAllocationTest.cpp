// The events of play allocate nothing once the level has loaded and each has happened before:
// an enemy's death with its balloons and weapon, a particle burst, a character's voices past
// their number, an animator's trigger, a barrel's blast taken from its pool and given back.
// Each count prints the allocating sites when it fails, as the game's --alloc-trace does.

#include "game/props/PropsFixture.h"

#include "app/AllocationCounter.h"
#include "enemies/EnemyBaloonPart.h"
#include "enemies/EnemyRandomWeapon.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scenefile/SceneLoader.h"
#include "props/Barrel.h"
#include "props/Explotion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rr::test {
namespace {

using Type = ObjectPoolerInfo::ObjectType;
const char* kKind = R"({"EnemyID": 0, "HeadHP": 2, "BodyHP": 3, "HandsHP": 2, "FootHP": 2})";
// Characters stand for this long before anything is counted (their idle sway starts at 1 s).
constexpr float kSettle = 1.5f;
// A balloon's burst effect is back in its pool after this long.
constexpr float kEffects = 2.5f;

class PlayEventAllocationTest : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        if (!mallocCounted()) GTEST_SKIP() << "this build counts operator new only";
    }

    // Heap allocations made by `action`; the sites are printed when there are any.
    template <class F>
    std::uint64_t allocationsIn(F&& action) {
        const bool tracing = AllocationTrace::available();
        if (tracing) {
            AllocationTrace::enable();
            AllocationTrace::beginFrame();
        }
        const std::uint64_t before = heapAllocationCount();
        action();
        const std::uint64_t n = heapAllocationCount() - before;
        if (tracing) {
            if (n > 0) {
                AllocationTrace::commitFrame();
                AllocationTrace::print(stdout, 8);
            } else {
                AllocationTrace::discardFrame();
            }
        }
        return n;
    }

    static std::vector<EnemyBaloonPart*> shownBalloons(Enemy* e) {
        std::vector<EnemyBaloonPart*> out;
        e->gameObject()->getComponentsInChildren(out, false);
        return out;
    }
    static std::vector<EnemyRandomWeapon*> weapons(Enemy* e) {
        std::vector<EnemyRandomWeapon*> out;
        e->gameObject()->getComponentsInChildren(out, true);
        return out;
    }
};

TEST_F(PlayEventAllocationTest, AnEnemysDeathWithItsBalloonsAndWeaponAllocatesNothing) {
    constexpr float kDeath = 2.0f; // limp, counted, balloons burst, weapon dropped
    int balloonsBurst = 0, weaponsDropped = 0;
    for (const char* kind : {"EnemyArmed", "EnemyBalloon"}) {
        SCOPED_TRACE(kind);
        // The first of the kind dies as the level's first death would; the second is counted.
        // It is removed before the count, so that the physics world holds what it held then.
        Enemy* first = spawn({-4, 0, 0}, 1, kKind, kind);
        Enemy* counted = spawn({4, 0, 0}, 1, kKind, kind);
        seconds(kSettle);
        first->startSequence(first->Dead());
        seconds(kDeath);
        ASSERT_TRUE(first->dead);
        destroy(first->gameObject());
        seconds(kEffects);
        const std::vector<EnemyBaloonPart*> balloons = shownBalloons(counted);
        const std::vector<EnemyRandomWeapon*> held = weapons(counted);
        const int down = gm()->EnemyDown;

        EXPECT_EQ(allocationsIn([&] {
                      counted->startSequence(counted->Dead());
                      seconds(kDeath);
                  }),
                  0u);
        EXPECT_EQ(gm()->EnemyDown, down + 1) << "the death ran to its count";
        for (EnemyBaloonPart* b : balloons) EXPECT_FALSE(b->gameObject()->activeSelf()) << "every balloon burst";
        balloonsBurst += static_cast<int>(balloons.size());
        for (EnemyRandomWeapon* w : held) {
            EXPECT_TRUE(w->release);
            ASSERT_TRUE(w->weapon);
            EXPECT_NE(w->weapon->getComponent<RigidBody>(), nullptr) << "the dropped weapon falls with a body";
            weaponsDropped += w->release ? 1 : 0;
        }
    }
    EXPECT_GT(balloonsBurst, 0) << "a kind with balloons was counted";
    EXPECT_GT(weaponsDropped, 0) << "a kind with a weapon was counted";
}

TEST_F(PlayEventAllocationTest, ASecondRootHitWhileTheFirstClutchesHoldAllocatesNothing) {
    Enemy* e = spawn({0, 0, 0}, 1, kKind, "EnemyArmed");
    seconds(kSettle);
    APRController* controller = e->apr.get();
    ASSERT_NE(controller, nullptr);
    // A character that stays on its feet through root hits, as the levels' second hits find it.
    e->hitRootKills = false;
    e->HitRoot();
    // The first clutches hold for 4 s; the hit's emote is back in its pool before then.
    seconds(2.5f);
    ASSERT_TRUE(controller->rightHandChizJoint && controller->leftHandChizJoint) << "the first hit clutched";
    const ConfigurableJoint* first = controller->rightHandChizJoint.get();

    // The hit, and the steps that weld its clutches.
    EXPECT_EQ(allocationsIn([&] {
                  e->HitRoot();
                  seconds(0.5f);
              }),
              0u);
    ASSERT_TRUE(controller->rightHandChizJoint && controller->leftHandChizJoint) << "the second hit clutched";
    EXPECT_NE(controller->rightHandChizJoint.get(), first) << "with clutches of its own";
    EXPECT_TRUE(controller->rightHandChizJoint->isConnected());
}

TEST_F(PlayEventAllocationTest, EffectsSwitchedOnForTheFirstTimeFindRoomForTheirParticles) {
    // Twenty effects waiting switched off, as a pool's copies do: none was ever on, so neither
    // their particle lists nor the renderer's list of effects has grown for them.
    std::string children;
    for (int i = 0; i < 20; ++i)
        children += std::string(i ? "," : "") + R"({"name": "Burst )" + std::to_string(i) + R"(", "components": [
            {"type": "ParticleSystem", "fields": {"bursts": [{"time": 0, "count": 30}, {"time": 0.2, "count": 30}],
             "duration": 0.5, "startLifetime": 1, "maxParticles": 60}}]})";
    std::string err;
    TemplateRef t = Resources::templateFromString("TestBursts", R"({"name": "Bursts", "children": [)" + children + "]}", err);
    ASSERT_TRUE(t) << err;
    GameObject* holder = instantiate(t, Vec3(0, 2, 0), math::identity());
    std::vector<ParticleSystem*> effects;
    holder->getComponentsInChildren(effects, true);
    ASSERT_EQ(effects.size(), 20u);
    for (ParticleSystem* p : effects) p->gameObject()->setActive(false);
    frames(1);

    EXPECT_EQ(allocationsIn([&] {
                  for (ParticleSystem* p : effects) p->gameObject()->setActive(true);
                  seconds(0.3f);
              }),
              0u);
    for (ParticleSystem* p : effects) EXPECT_EQ(p->particleCount(), 60) << "both bursts are out";
}

TEST_F(PlayEventAllocationTest, RenderersMadeAheadAndShownInPlayFindRoomInTheRenderList) {
    // A copy made ahead under a switched-off holder, as a wall keeps its broken copy: its
    // renderers were never on, and more of them come on at once than the level ever showed.
    constexpr int kPieces = 200;
    std::string children;
    for (int i = 0; i < kPieces; ++i)
        children += std::string(i ? "," : "") + R"({"name": "Piece )" + std::to_string(i) +
                    R"(", "components": [{"type": "MeshRenderer"}]})";
    std::string err;
    TemplateRef t = Resources::templateFromString("TestPieces", R"({"name": "Pieces", "children": [)" + children + "]}", err);
    ASSERT_TRUE(t) << err;
    GameObject* holder = createObject("Kept");
    holder->setActive(false);
    GameObject* pieces = instantiate(t, holder->transform());
    ASSERT_NE(pieces, nullptr);
    frames(1);

    EXPECT_EQ(allocationsIn([&] {
                  pieces->transform()->setParent(nullptr, false);
                  frames(2);
              }),
              0u);
    EXPECT_TRUE(pieces->transform()->getChild(kPieces - 1)->gameObject()->activeInHierarchy());
}

TEST_F(PlayEventAllocationTest, AParticleBurstFromThePoolAllocatesNothing) {
    GameObject* at = createObject("Hit Point");
    at->transform()->setPosition(Vec3(0, 1, 0));
    // Both pooled bursts go out and come back once.
    gm()->HitDeadPrt(at->transform(), 1, Color::white(), true);
    gm()->HitDeadPrt(at->transform(), 1, Color::white(), true);
    seconds(2.5f);
    ASSERT_EQ(activeEffects(Type::SkeletonHit_Particle), 0) << "the bursts are back in the pool";

    int particles = 0;
    EXPECT_EQ(allocationsIn([&] {
                  gm()->HitDeadPrt(at->transform(), 1, Color::white(), true);
                  gm()->HitDeadPrt(at->transform(), 1, Color::white(), true);
                  frames(3);
                  for (auto& fx : GX_ObjectPooler::Instance->objectedPooled[Type::SkeletonHit_Particle])
                      if (fx && fx->activeSelf()) particles += fx->getComponent<ParticleSystem>()->particleCount();
                  seconds(2.5f);
              }),
              0u);
    EXPECT_GT(particles, 0) << "the bursts showed";
    EXPECT_EQ(GX_ObjectPooler::Instance->objectedPooled[Type::SkeletonHit_Particle].size(), 2u) << "no copy was added";
}

TEST_F(PlayEventAllocationTest, MorePooledEffectsWithATimedEndThanEverBeforeAllocateNothing) {
    // Pooled effects that switch themselves off after a while (hit sparks, texts, emotes), all
    // made and woken at the load and switched off: many more of them go off at once than the
    // sequences' free lists keep spare frames for.
    constexpr int kEffects = 40;
    std::string err;
    TemplateRef t = Resources::templateFromString(
        "TimedSpark", R"({"name": "Spark", "components": [{"type": "AutoDeactivate", "fields": {"seconds": 0.5}}]})", err);
    ASSERT_TRUE(t) << err;
    std::vector<GameObject*> sparks;
    for (int i = 0; i < kEffects; ++i) {
        sparks.push_back(instantiate(t, Vec3(0, 1, 0), math::identity()));
        sparks.back()->setActive(false);
    }
    frames(1);
    auto activeSparks = [&] { return std::count_if(sparks.begin(), sparks.end(), [](GameObject* s) { return s->activeSelf(); }); };

    EXPECT_EQ(allocationsIn([&] {
                  for (int round = 0; round < 2; ++round) {
                      for (GameObject* s : sparks) s->setActive(true);
                      seconds(0.3f);
                      EXPECT_EQ(activeSparks(), kEffects) << "before their time, round " << round;
                      seconds(0.4f);
                      EXPECT_EQ(activeSparks(), 0) << "switched off after their time, round " << round;
                  }
              }),
              0u);
}

TEST_F(PlayEventAllocationTest, VoicesPastTheirNumberTakeAKeptSourceAndAllocateNothing) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "yell";
    clip->sampleRate = 100;
    clip->samples.assign(50, 0.0f); // 0.5 s
    constexpr int kSounds = Enemy::kVoices + 2;
    Enemy* first = spawn({-4, 0, 0}, 1, kKind);
    Enemy* counted = spawn({4, 0, 0}, 1, kKind);
    seconds(kSettle);
    auto sources = [](Enemy* e) { return e->gameObject()->getComponents<AudioSource>(); };
    const std::size_t made = sources(counted).size();
    ASSERT_GE(made, static_cast<std::size_t>(Enemy::kVoices)) << "the voices were made as it woke";
    for (int i = 0; i < kSounds; ++i) first->PlaySound(clip);
    seconds(0.6f);

    EXPECT_EQ(allocationsIn([&] {
                  for (int i = 0; i < kSounds; ++i) {
                      counted->PlaySound(clip);
                      frames(1);
                  }
              }),
              0u);
    EXPECT_EQ(sources(counted).size(), made) << "no source was added";
    int playing = 0;
    for (AudioSource* s : sources(counted)) playing += s->isPlaying() && s->clip == clip ? 1 : 0;
    EXPECT_EQ(playing, Enemy::kVoices) << "as many sound at once as there are voices";
    EXPECT_EQ(allocationsIn([&] { seconds(0.6f); }), 0u) << "their releases";
    for (AudioSource* s : sources(counted)) EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlayEventAllocationTest, AnAnimatorsFirstTriggersAndFadesAllocateNothing) {
    std::string err;
    // A trigger name and paths longer than a short string's inline room.
    TemplateRef t = Resources::templateFromString("TestAnimated", R"({"name": "Figure", "components": [
        {"type": "Animator", "fields": {"defaultState": "Idle",
          "clips": [
            {"name": "Idle", "length": 1, "curves": [{"path": "Upper Body/Left Arm Holder", "property": "Rotation",
               "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 10]}]}]},
            {"name": "Wave", "length": 0.3, "curves": [
               {"path": "Upper Body/Left Arm Holder", "property": "Rotation",
                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 0, 90]}]},
               {"path": "Upper Body/Right Arm Holder", "property": "Position",
                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 1, 0]}]},
               {"path": "Upper Body", "property": "Scale",
                "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.3, "value": [1.2, 1.2, 1.2]}]}]}],
          "states": [
            {"name": "Idle", "clip": "Idle", "loop": true, "fade": 0.1},
            {"name": "Wave To The Player", "clip": "Wave", "trigger": "waveToThePlayerNow", "next": "Idle", "fade": 0.1},
            {"name": "Cheer", "clip": "Wave", "trigger": "cheerForTheRescueNow", "next": "Idle", "fade": 0.2}]}}],
        "children": [{"name": "Upper Body", "children": [{"name": "Left Arm Holder"}, {"name": "Right Arm Holder"}]}]})",
                                                     err);
    ASSERT_TRUE(t) << err;
    Animator* a = instantiate(t, Vec3(0), math::identity())->getComponent<Animator>();
    frames(2);
    ASSERT_EQ(a->currentState(), "Idle");
    const std::string wave = "waveToThePlayerNow", cheer = "cheerForTheRescueNow", unknown = "noStateListensToThis";
    Transform* right = a->transform()->find("Upper Body/Right Arm Holder");
    std::vector<std::string_view> entered; // the states' own names
    entered.reserve(8);
    a->stateEntered.subscribe([&entered](const std::string& name) { entered.push_back(name); });

    // Neither state was entered before: their targets are found and their fades taken now.
    EXPECT_EQ(allocationsIn([&] {
                  a->setTrigger(cheer);
                  a->setTrigger(unknown);
                  a->setTrigger(wave);
                  a->setTrigger(wave); // set twice, entered once
                  frames(1);
              }),
              0u);
    EXPECT_EQ(a->currentState(), "Cheer") << "the trigger set first enters first";
    EXPECT_EQ(allocationsIn([&] { seconds(0.5f); }), 0u);
    EXPECT_EQ(entered, (std::vector<std::string_view>{"Cheer", "Wave To The Player", "Idle"}))
        << "the second trigger waited its turn, then the clip's end went back to idle";
    EXPECT_NEAR(right->localPosition().y, 1.0f, 1e-3f) << "the wave moved the arm holder";
}

TEST_F(PlayEventAllocationTest, ABarrelsBlastComesFromThePoolAndGoesBackToIt) {
    auto barrelAt = [&](const Vec3& at, bool ownCollider) {
        GameObject* go = createObject("Barrel");
        go->tag = Barrel::BURREL;
        go->transform()->setPosition(at);
        if (ownCollider) go->addComponent<CapsuleCollider>();
        return go->addComponent<Barrel>();
    };
    Barrel* first = barrelAt({0, 0, -60}, true);
    // The counted one is set off by hand: a barrel's own collider is switched off as it goes,
    // which is the physics world's business, not the blast's.
    Barrel* counted = barrelAt({0, 0, 60}, false);
    // Forty crates in a ring around it, apart, so that the blast sends them apart.
    std::vector<RigidBody*> crates;
    for (int i = 0; i < 40; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 40.0f;
        crates.push_back(looseBox("Crate " + std::to_string(i), Vec3(10 * std::cos(a), 0.5f, 60 + 10 * std::sin(a))));
    }
    frames(2);
    first->Hit();
    frames(2);
    auto& blasts = GX_ObjectPooler::Instance->objectedPooled[Type::Explosion_Particle];
    ASSERT_EQ(blasts.size(), 1u);
    Ref<GameObject> copy = blasts[0];
    EXPECT_TRUE(copy->activeSelf());
    seconds(Explotion::kLifetime + 0.1f);
    ASSERT_TRUE(copy) << "the effect is kept";
    EXPECT_FALSE(copy->activeSelf()) << "and given back to its pool";

    // The hit: its query over the crates, the blast taken from the pool and set off.
    EXPECT_EQ(allocationsIn([&] { counted->Hit(); }), 0u);
    ASSERT_EQ(blasts.size(), 1u) << "no copy was made";
    EXPECT_TRUE(copy->activeSelf()) << "the kept copy shows the blast";
    EXPECT_EQ(copy->transform()->position(), Vec3(0, 0, 60));
    frames(2);
    int pushed = 0;
    for (RigidBody* c : crates) pushed += glm::length(c->velocity()) > 0.1f ? 1 : 0;
    EXPECT_EQ(pushed, 40) << "the blast reached every crate";
    EXPECT_EQ(allocationsIn([&] { seconds(Explotion::kLifetime); }), 0u);
    EXPECT_TRUE(copy && !copy->activeSelf()) << "back in the pool";
}

} // namespace
} // namespace rr::test
