// Physics step cost with many active 15-body ragdolls on drives, standing and walking on a
// level floor, and the runtime's step measured against Bullet's own step of the same world.
//
//   cmake --preset release && cmake --build --preset release -j
//   taskset -c 2 build/release/bench/physics_bench

#include "support/TestRagdoll.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/Assets.h"
#include "platform/time/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace rr;
using test::TestRagdoll;

constexpr float kStep = 0.02f;
// Scale of the leg bends per physics step (the game's default is 1.7).
constexpr float kStepHeight = 1.0f;

// A crowd of characters on a floor, and the game-side control that keeps them active.
struct Crowd {
    std::unique_ptr<Runtime> runtime;
    std::vector<TestRagdoll> ragdolls;
    std::vector<float> stepTimer;
    std::vector<bool> rightLeg;
    bool walking = false;

    Crowd(int count, bool walk) : walking(walk) {
        log::setMinimumLevel(LogLevel::Error);
        runtime = std::make_unique<Runtime>();
        Random::seed(7);
        Layers::loadDefaults();
        GameObject* floor = runtime->createObject("Floor");
        floor->transform()->setPosition(Vec3(0, -0.5f, 0));
        floor->addComponent<BoxCollider>()->size = Vec3(2000, 1, 2000);
        for (int i = 0; i < count; ++i) {
            const Vec3 at(float(i % 16) * 2.5f - 20, 0, float(i / 16) * 3.0f - 15);
            ragdolls.push_back(test::buildTestRagdoll(at));
        }
        stepTimer.assign(std::size_t(count), 0);
        rightLeg.assign(std::size_t(count), true);
        for (int i = 0; i < 50; ++i) {
            control();
            world().fixedStep(kStep);
        }
    }
    ~Crowd() {
        ragdolls.clear();
        runtime.reset();
    }

    PhysicsWorld& world() { return runtime->system<PhysicsWorld>(); }

    // Share of characters still on their feet: the load is only what it claims while they are.
    double upright() const {
        int up = 0;
        for (const TestRagdoll& r : ragdolls)
            if ((r.root()->rotation() * Vec3(0, 1, 0)).y > 0.9f && r.pelvisHeight() > 0.8f) ++up;
        return ragdolls.empty() ? 0 : double(up) / double(ragdolls.size());
    }

    // What the game does to its characters each physics step: standing ones sway (which keeps
    // them awake), walking ones are driven forward and bend their legs in turn.
    void control() {
        for (std::size_t i = 0; i < ragdolls.size(); ++i) {
            TestRagdoll& r = ragdolls[i];
            RigidBody* root = r.root();
            if (!walking) {
                root->wakeUp();
                continue;
            }
            const Vec3 f = root->rotation() * Vec3(0, 0, 1);
            const Vec3 v = root->velocity();
            root->setVelocity(Vec3(f.x * 1.5f, v.y, f.z * 1.5f));
            stepTimer[i] += kStep;
            if (stepTimer[i] > 0.2f) {
                stepTimer[i] = 0;
                rightLeg[i] = !rightLeg[i];
            }
            const bool right = rightLeg[i];
            const int upper = right ? TestRagdoll::UpperRightLeg : TestRagdoll::UpperLeftLeg;
            const int lower = right ? TestRagdoll::LowerRightLeg : TestRagdoll::LowerLeftLeg;
            const int otherUpper = right ? TestRagdoll::UpperLeftLeg : TestRagdoll::UpperRightLeg;
            const int otherLower = right ? TestRagdoll::LowerLeftLeg : TestRagdoll::LowerRightLeg;
            auto bend = [&](int part, float k) {
                ConfigurableJoint* j = r.joints[std::size_t(part)];
                Quat t = j->targetRotation;
                t.x += k * kStepHeight;
                j->setTargetRotation(t);
            };
            auto relax = [&](int part, float fraction) {
                ConfigurableJoint* j = r.joints[std::size_t(part)];
                const Quat t = j->targetRotation;
                const Quat rest(1, 0, 0, 0);
                j->setTargetRotation(glm::normalize(t * (1 - fraction) + rest * fraction));
            };
            bend(upper, 0.09f);
            bend(lower, -0.18f);
            bend(otherUpper, -0.06f);
            relax(otherLower, kStep * 17);
            relax(otherUpper, kStep * 8);
        }
    }
};

// One physics step of the runtime (sync, Bullet, write-back, events) with N characters.
void RagdollStep(benchmark::State& state, bool walk) {
    Crowd crowd(int(state.range(0)), walk);
    for (auto _ : state) {
        state.PauseTiming();
        crowd.control();
        state.ResumeTiming();
        crowd.world().fixedStep(kStep);
    }
    const auto stats = crowd.world().stats();
    state.counters["bodies"] = stats.bodies;
    state.counters["awake"] = stats.awakeBodies;
    state.counters["pairs"] = stats.touchingPairs;
    state.counters["upright"] = crowd.upright();
}

void StandingStep(benchmark::State& state) { RagdollStep(state, false); }
void WalkingStep(benchmark::State& state) { RagdollStep(state, true); }

// The runtime's step against Bullet's own step of the same world, alternating, in one run.
// The ratio counter is runtime time over Bullet time.
void RuntimeOverBullet(benchmark::State& state) {
    Crowd crowd(int(state.range(0)), true);
    using Clock = std::chrono::steady_clock;
    double runtimeSeconds = 0, bulletSeconds = 0;
    for (auto _ : state) {
        crowd.control();
        const auto t0 = Clock::now();
        crowd.world().fixedStep(kStep);
        const auto t1 = Clock::now();
        crowd.control();
        const auto t2 = Clock::now();
        crowd.world().stepSimulationOnly(kStep);
        const auto t3 = Clock::now();
        runtimeSeconds += std::chrono::duration<double>(t1 - t0).count();
        bulletSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = double(state.iterations());
    state.counters["runtime_ms"] = runtimeSeconds / n * 1e3;
    state.counters["bullet_ms"] = bulletSeconds / n * 1e3;
    state.counters["ratio"] = runtimeSeconds / bulletSeconds;
}

// The scene sync alone (what code changed since the last step, pushed to Bullet), with the
// body pass's prefetches and without, alternating in one run so both see the same machine
// (which of the two goes first swaps every iteration).
// Each sync follows a whole step and the characters' control, as in the game, so the objects
// it reads are as far from the cache as a step leaves them. The manual time is the prefetching
// sync; `ratio` is the time without prefetches over the time with them.
void SceneSyncPrefetch(benchmark::State& state) {
    Crowd crowd(int(state.range(0)), true);
    PhysicsWorld& world = crowd.world();
    using Clock = std::chrono::steady_clock;
    double with = 0, without = 0;
    bool prefetchFirst = true; // which goes first swaps every iteration
    for (auto _ : state) {
        double seconds[2] = {0, 0};
        for (const bool prefetch : {prefetchFirst, !prefetchFirst}) {
            world.fixedStep(kStep);
            crowd.control();
            world.setSyncPrefetch(prefetch);
            const auto t0 = Clock::now();
            world.syncSceneOnly();
            seconds[prefetch ? 0 : 1] = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        prefetchFirst = !prefetchFirst;
        with += seconds[0];
        without += seconds[1];
        state.SetIterationTime(seconds[0]);
    }
    world.setSyncPrefetch(true);
    const double n = double(state.iterations());
    state.counters["with_us"] = with / n * 1e6;
    state.counters["without_us"] = without / n * 1e6;
    state.counters["ratio"] = without / with;
}

} // namespace

BENCHMARK(StandingStep)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkingStep)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(RuntimeOverBullet)->Arg(20)->Arg(160)->UseManualTime()->Unit(benchmark::kMillisecond);
// A fixed count: each timed sync of microseconds costs two whole steps around it.
BENCHMARK(SceneSyncPrefetch)->Arg(20)->Arg(160)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
