// Hundreds of levels in a row, headless, with the bot playing each one to its end, as a long
// session of the game would: the heap in use and the resident size must stay flat, and each
// level must load in tens of milliseconds.
//
//   cmake --preset release && cmake --build --preset release -j
//   build/release/bench/level_cycle_bench [--benchmark_filter=InARow | --benchmark_filter=Menus]
//
// One iteration loads the next level of the build list (1, 2, 3, 1, ...) and plays it with the
// bot until a second after it is won or lost (at most 60 simulated seconds).
//
// Counters: load_ms_median / load_ms_max (wall time of the scene load), heap_mib_at_12 /
// heap_mib_at_102 / heap_mib_at_end (malloc's bytes in use after the 12th, the 102nd and the
// last level), rss_mib_at_12 / rss_mib_at_end (resident size), objects_at_12 / objects_at_102 /
// objects_at_end (scene objects alive, pools included), won (share of levels the bot won). The
// three samples are taken with the same level loaded (level 3: 300 is a multiple of the three).

#include "app/Bot.h"
#include "app/GameSession.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/haptics/Haptics.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/time/Random.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace rr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

double heapMiB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

double rssMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What both level runs start from, in a runtime just made: quiet logs, the seed, an empty save
// folder of their own (`saves`), the layers and the build list. False (the run skipped) when the layers
// do not load.
bool prepareLevels(benchmark::State& state, const char* saveFolder, std::filesystem::path& saves) {
    log::setMinimumLevel(LogLevel::Error);
    Random::seed(7);
    saves = std::filesystem::temp_directory_path() / saveFolder;
    std::filesystem::remove_all(saves);
    SaveStore::configure(saves);
    std::string error;
    if (!Layers::load(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    SceneManager::scanBuildList();
    return true;
}

void BM_LevelsInARow(benchmark::State& state) {
    Runtime runtime;
    std::filesystem::path saves;
    if (!prepareLevels(state, "ragdoll-rails-level-cycle-bench", saves)) return;
    const int levels = SceneManager::sceneCountInBuildSettings();
    if (levels == 0) {
        state.SkipWithError("no levels found");
        return;
    }

    Bot bot;
    GameSession session;
    std::vector<double> loadMs;
    int played = 0, won = 0;
    double heapAt12 = 0, rssAt12 = 0, objectsAt12 = 0, heapAt102 = 0, objectsAt102 = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!SceneManager::loadSceneNow(played % levels)) {
            state.SkipWithError("a level failed to load");
            return;
        }
        loadMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        double t = 0, finishedAt = -1;
        while (t < 60.0) {
            bot.beforeFrame(kFrame);
            runtime.tick(kFrame);
            Haptics::update(kFrame);
            session.addTime(kFrame);
            session.afterFrame();
            t += kFrame;
            if (finishedAt < 0 && session.outcome() != GameSession::Outcome::Playing) finishedAt = t;
            if (finishedAt >= 0 && t >= finishedAt + 1.0) break;
        }
        if (session.outcome() == GameSession::Outcome::Won) ++won;
        if (++played == 12) {
            heapAt12 = heapMiB();
            rssAt12 = rssMiB();
            objectsAt12 = double(runtime.allObjects().size());
        }
        if (played == 102) {
            heapAt102 = heapMiB();
            objectsAt102 = double(runtime.allObjects().size());
        }
    }
    std::sort(loadMs.begin(), loadMs.end());
    state.counters["load_ms_median"] = loadMs[loadMs.size() / 2];
    state.counters["load_ms_max"] = loadMs.back();
    state.counters["heap_mib_at_12"] = heapAt12;
    state.counters["heap_mib_at_102"] = heapAt102;
    state.counters["heap_mib_at_end"] = heapMiB();
    state.counters["rss_mib_at_12"] = rssAt12;
    state.counters["rss_mib_at_end"] = rssMiB();
    state.counters["objects_at_12"] = objectsAt12;
    state.counters["objects_at_102"] = objectsAt102;
    state.counters["objects_at_end"] = double(runtime.allObjects().size());
    state.counters["won"] = double(won) / double(played);
    std::filesystem::remove_all(saves);
}
BENCHMARK(BM_LevelsInARow)->Iterations(300)->Unit(benchmark::kMillisecond);

// The soak: 200 levels in a row through the menus, as a player would go: the bot plays each
// level, then taps its way through the finish screen to the next, which the game loads itself
// (1, 2, ..., the last, 1, ...). Memory after level 200 must be within 5 % of after level 20,
// no level may get stuck (at most kStuckSeconds of simulated time in one scene), and level loads
// must stay as fast at the end as at the start.
//
// Counters: heap_mib_at_20 / heap_mib_at_200, rss_mib_at_20 / rss_mib_at_200, heap_growth /
// rss_growth (at 200 over at 20, minus 1), load_ms_first20 / load_ms_last20 (median wall time of
// the frame that loads a level, levels 2-21 and 181-200), longest_level_s, won.
void BM_LevelsThroughTheMenus(benchmark::State& state) {
    constexpr std::size_t kLevels = 200, kEarly = 20;
    constexpr double kStuckSeconds = 180;
    Runtime runtime;
    std::filesystem::path saves;
    if (!prepareLevels(state, "ragdoll-rails-soak-bench", saves)) return;
    for (auto _ : state) {
        if (!SceneManager::loadSceneNow(0)) {
            state.SkipWithError("the first level failed to load");
            return;
        }
        Bot bot;
        GameSession session;
        std::vector<double> loadMs;
        double heapAt20 = 0, rssAt20 = 0, longest = 0;
        while (session.finished().size() < kLevels) {
            bot.beforeFrame(kFrame);
            const auto t0 = std::chrono::steady_clock::now();
            runtime.tick(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            Haptics::update(kFrame);
            session.addTime(kFrame);
            if (session.afterFrame()) {
                loadMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                if (session.finished().size() == kEarly) {
                    heapAt20 = heapMiB();
                    rssAt20 = rssMiB();
                }
                // The curve, every ten levels: with a campaign longer than kEarly, level 20 comes
                // before the later levels' content has been loaded once, and the curve shows
                // whether memory settles after a whole pass or keeps growing.
                if (!session.finished().empty() && session.finished().size() % 10 == 0)
                    std::fprintf(stderr, "after level %zu: heap %.3f MiB, resident %.3f MiB\n",
                                 session.finished().size(), heapMiB(), rssMiB());
            }
            longest = std::max(longest, session.secondsInScene());
            if (session.secondsInScene() > kStuckSeconds) {
                const std::string msg = "level " + std::to_string(session.levelNumber()) + " stuck after " +
                                        std::to_string(session.finished().size()) + " levels";
                state.SkipWithError(msg.c_str());
                return;
            }
        }
        int won = 0;
        for (const auto& r : session.finished()) won += r.outcome == GameSession::Outcome::Won;
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[v.size() / 2];
        };
        // loadMs[0] is the second level's load (the first was loaded before the loop).
        const std::size_t n = loadMs.size();
        state.counters["heap_mib_at_20"] = heapAt20;
        state.counters["heap_mib_at_200"] = heapMiB();
        state.counters["rss_mib_at_20"] = rssAt20;
        state.counters["rss_mib_at_200"] = rssMiB();
        state.counters["heap_growth"] = heapMiB() / heapAt20 - 1;
        state.counters["rss_growth"] = rssMiB() / rssAt20 - 1;
        state.counters["load_ms_first20"] = median({loadMs.begin(), loadMs.begin() + static_cast<long>(std::min<std::size_t>(n, kEarly))});
        state.counters["load_ms_last20"] = median({loadMs.end() - static_cast<long>(std::min<std::size_t>(n, kEarly)), loadMs.end()});
        state.counters["longest_level_s"] = longest;
        state.counters["won"] = double(won) / double(session.finished().size());
    }
    std::filesystem::remove_all(saves);
}
BENCHMARK(BM_LevelsThroughTheMenus)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace rr

BENCHMARK_MAIN();
