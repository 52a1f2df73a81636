// What walking enemies cost: one headless frame (game logic and physics, no rendering) with N
// characters from the enemy template, each pursuing with its active-ragdoll controller: walk
// velocity, balance probe and lock-on every frame, gait and pose reset every physics step.
//
//   cmake --preset release && cmake --build --preset release -j8
//   build/release/bench/ragdoll_bench
//
// BM_StandingCrowdFrame is the same crowd before pursuit, for comparison.
//
// Counters: frame_median_us / frame_p99_us (per-frame wall time over the timed frames),
// standing (share of characters still held upright at the end) and sim_s (simulated seconds).

#include "enemies/APRController.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/time/Random.h"
#include "weapon/GunMovement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace rr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Crowd {
    std::unique_ptr<Runtime> runtime;
    std::vector<APRController*> characters;
};

// N characters in rows of eight, 1.6 units apart, walking down a long field toward the rig.
Crowd buildCrowd(int count, bool pursue) {
    Crowd c;
    c.runtime = std::make_unique<Runtime>();
    Random::seed(7);
    std::string error;
    if (!Layers::load(error)) Layers::loadDefaults();
    GameObject* ground = createObject("WorldGround");
    ground->layer = Layers::nameToLayer("Ground");
    ground->transform()->setPosition(Vec3(0, -0.5f, -400));
    ground->addComponent<BoxCollider>()->size = Vec3(100, 1, 1000);
    GameObject* manager = createObject("GameManager");
    manager->addComponent<GameManager>()->enableARP = true;
    GameObject* rig = createObject("Rig");
    rig->transform()->setPosition(Vec3(0, 1, -880));
    rig->addComponent<GunMovement>(); // the enemies watch the rig's progress, as in a level

    TemplateRef enemy = Resources::loadTemplate("EnemyBasic");
    for (int i = 0; i < count; ++i) {
        const Vec3 at(float(i % 8) * 1.6f - 5.6f, 0, float(i / 8) * 2.0f);
        if (GameObject* go = instantiate(enemy, at, Quat(1, 0, 0, 0))) c.characters.push_back(go->getComponent<APRController>());
    }
    // As in a level: the sway starts a second in, pursuit after that.
    for (int f = 0; f < 90; ++f) c.runtime->tick(kFrame);
    if (pursue)
        for (APRController* apr : c.characters) {
            apr->InitLockOn(rig->transform());
            apr->InitMove(rig->transform());
        }
    for (int f = 0; f < 60; ++f) c.runtime->tick(kFrame); // into their stride
    return c;
}

void crowdFrames(benchmark::State& state, bool pursue) {
    Crowd crowd = buildCrowd(int(state.range(0)), pursue);
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        crowd.runtime->tick(kFrame);
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(frames.begin(), frames.end());
    int standing = 0;
    for (APRController* apr : crowd.characters) standing += apr->isRagdoll ? 0 : 1;
    state.counters["frame_median_us"] = frames[frames.size() / 2];
    state.counters["frame_p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["standing"] = double(standing) / double(std::max<std::size_t>(1, crowd.characters.size()));
    state.counters["sim_s"] = double(frames.size()) * kFrame;
}
// 900 frames: 15 s of walking, about 33 units, so every run measures the same stride.
void BM_WalkingCrowdFrame(benchmark::State& state) { crowdFrames(state, true); }
BENCHMARK(BM_WalkingCrowdFrame)->Arg(1)->Arg(10)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(900);

// The same crowd before pursuit: standing on the template drives with the idle sway. The
// difference to the walking crowd is what walking adds (mostly contacts of stepping feet).
void BM_StandingCrowdFrame(benchmark::State& state) { crowdFrames(state, false); }
BENCHMARK(BM_StandingCrowdFrame)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(900);

} // namespace
} // namespace rr

BENCHMARK_MAIN();
