// The physics stress: a seeded run of 10,000 frames with 20 of the tests' 15-body characters on
// a 40 x 40 floor, blasted every second and thrown at each other and over the floor's edges
// every half second. What it checks: no transform ever holds a NaN or an infinite value, bodies
// that leave the world (falling off the edge long enough) are deactivated, and the frame time
// stays bounded. A character whose parts have all left is replaced, so the crowd stays at 20.
//
//   cmake --preset release && cmake --build --preset release -j
//   build/release/bench/stress_bench
//
// Counters: nonfinite_frames (frames with any non-finite transform: must be 0), left_world
// (bodies deactivated for leaving the world), replaced (characters rebuilt), frame_ms_median /
// frame_ms_p99 / frame_ms_max (wall time of a frame: physics and hooks), bodies (live at the end).

#include "support/TestRagdoll.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/Assets.h"
#include "platform/time/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace rr;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 10000;
constexpr int kCrowd = 20;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

Vec3 randomPoint(float half, float y) { return Vec3(Random::range(-half, half), y, Random::range(-half, half)); }

void BM_PhysicsStress(benchmark::State& state) {
    log::setMinimumLevel(LogLevel::Error);
    for (auto _ : state) {
        Runtime runtime;
        Random::seed(11);
        Layers::loadDefaults();
        GameObject* floor = runtime.createObject("Floor");
        floor->transform()->setPosition(Vec3(0, -0.5f, 0));
        floor->addComponent<BoxCollider>()->size = Vec3(40, 1, 40);
        std::vector<test::TestRagdoll> crowd;
        for (int i = 0; i < kCrowd; ++i) crowd.push_back(test::buildTestRagdoll(randomPoint(15, 0)));

        std::vector<double> frameMs;
        frameMs.reserve(kFrames);
        int nonfinite = 0, replaced = 0, leftWorld = 0;
        std::vector<RigidBody*> bodies;
        for (int frame = 0; frame < kFrames; ++frame) {
            if (frame % 60 == 30) {
                // A blast somewhere on the floor, as a nail bomb's.
                const Vec3 centre = randomPoint(18, 0.5f);
                for (auto& r : crowd)
                    for (RigidBody* p : r.parts)
                        if (p->gameObject()->activeInHierarchy()) p->addExplosionForce(4000, centre, 8, 1, ForceMode::Impulse);
            }
            if (frame % 30 == 0) {
                // One character thrown at another, or over the edge.
                test::TestRagdoll& thrown = crowd[std::size_t(Random::range(0, kCrowd))];
                const Vec3 from = thrown.root()->position();
                const bool atEdge = Random::value() < 0.3f;
                const Vec3 to = atEdge ? randomPoint(1, 0) + glm::normalize(from + Vec3(0.01f, 0, 0)) * 60.0f
                                       : crowd[std::size_t(Random::range(0, kCrowd))].root()->position();
                Vec3 v = to - from + Vec3(0, 3, 0);
                const float len = glm::length(v);
                v = len > 1e-3f ? v / len * Random::range(8.0f, 30.0f) : Vec3(0, 10, 0);
                for (RigidBody* p : thrown.parts)
                    if (p->gameObject()->activeInHierarchy()) p->setVelocity(v);
            }
            const auto t0 = std::chrono::steady_clock::now();
            runtime.tick(kFrame);
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());

            bool bad = false;
            for (const GameObject* go : runtime.allObjects()) {
                const Transform* t = go->transform();
                if (!finite(t->position()) || !finite(t->rotation())) bad = true;
            }
            nonfinite += bad;
            for (auto& r : crowd) {
                int gone = 0;
                for (RigidBody* p : r.parts) gone += !p->gameObject()->activeSelf();
                if (gone < test::TestRagdoll::PartCount) continue;
                leftWorld += gone;
                runtime.destroyImmediate(r.character);
                r = test::buildTestRagdoll(randomPoint(15, 0));
                ++replaced;
            }
        }
        int alive = 0;
        for (auto& r : crowd)
            for (RigidBody* p : r.parts) {
                alive += p->gameObject()->activeSelf();
                leftWorld += !p->gameObject()->activeSelf();
            }
        std::sort(frameMs.begin(), frameMs.end());
        state.counters["nonfinite_frames"] = nonfinite;
        state.counters["left_world"] = leftWorld;
        state.counters["replaced"] = replaced;
        state.counters["bodies"] = alive;
        state.counters["frame_ms_median"] = frameMs[frameMs.size() / 2];
        state.counters["frame_ms_p99"] = frameMs[frameMs.size() * 99 / 100];
        state.counters["frame_ms_max"] = frameMs.back();
        if (nonfinite > 0) state.SkipWithError("a transform held a non-finite value");
    }
}
BENCHMARK(BM_PhysicsStress)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
