/*
 * Turns a scene name, build index, file or JSON text into the live scene. A name is looked up in
 * the build list to get an index, the index gives a file, and loadPath reads and parses it for
 * loadDocument, which builds the objects staged before it touches the running scene. The loadScene
 * and loadSceneAsync calls check the index and queue a request with the Runtime, while
 * loadSceneNow, loadFileNow and loadFromString do the work before they return. The build list, its
 * scanned flag and the last error are shared by all these static methods.
 */
#include "platform/scenefile/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateReset.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <regex>

namespace rr {

namespace fs = std::filesystem;

namespace {
std::vector<BuildEntry> g_buildList;
// Kept apart from the list being empty, so a scan that finds no levels is not repeated on each
// query.
bool g_scanned = false;
std::string g_lastError;

// A new runtime reports no error of an earlier one's loads, and finds the levels again (under
// the assets folder it will use).
RR_RESET_ON_NEW_RUNTIME {
    g_lastError.clear();
    g_buildList.clear();
    g_scanned = false;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
} // namespace

void SceneManager::scanBuildList() {
    g_scanned = true;
    g_buildList.clear();
    const fs::path dir = Assets::root() / "levels";
    // With an error code, a folder that cannot be opened gives an end iterator instead of
    // throwing, so the list stays empty.
    std::error_code ec;
    std::vector<std::pair<int, fs::path>> found;
    static const std::regex pattern(R"(Level (\d+)\.json)");
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::smatch m;
        // Needs to be a named string that outlives the match, because m holds iterators into it.
        const std::string fname = e.path().filename().string();
        if (!std::regex_match(fname, m, pattern)) continue;
        const std::string digits = m[1].str();
        int number = 0;
        const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The pattern admits digits of any length, so "Level 99999999999.json" fails here as out
        // of range for int, and "Level 0.json" parses but is below 1.
        if (err != std::errc() || end != digits.data() + digits.size() || number < 1) {
            log::warning("{}: not a level number from 1 to {}; the file is left out of the build list",
                         e.path().string(), std::numeric_limits<int>::max());
            continue;
        }
        found.emplace_back(number, e.path());
    }
    // Directory order is unspecified, and sorting on the number puts 2 before 10. Gaps close up:
    // levels 1, 2 and 5 get build indices 0, 1 and 2. Files with an equal number, such as "Level
    // 01" and "Level 1", are ordered by path and share one entry name.
    std::sort(found.begin(), found.end());
    for (const auto& [n, p] : found) g_buildList.push_back({"Level " + std::to_string(n), p});
}

void SceneManager::setBuildList(std::vector<BuildEntry> entries) {
    g_buildList = std::move(entries);
    // Marks the list as ready, or the next buildList() call would scan the folder and replace
    // these entries.
    g_scanned = true;
}

const std::vector<BuildEntry>& SceneManager::buildList() {
    if (!g_scanned) scanBuildList();
    return g_buildList;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(buildList().size()); }

// The first match wins when entries share a name.
int SceneManager::buildIndexOf(std::string_view name) {
    const auto& list = buildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (equalsIgnoreCase(list[i].name, name)) return static_cast<int>(i);
    return -1;
}

Scene& SceneManager::activeScene() { return Runtime::get().activeScene(); }
const std::string& SceneManager::lastError() { return g_lastError; }

bool SceneManager::loadDocument(const Json& doc, const std::string& file, const std::string& name, int buildIndex,
                                std::string_view text) {
    Runtime& rt = Runtime::get();
    auto scene = std::make_unique<Scene>(name, buildIndex);
    scene->setPath(file);
    LoadContext ctx(file);
    std::vector<GameObject*> roots;
    std::vector<std::function<void()>> applies;
    if (!SceneLoader::buildScene(doc, ctx, *scene, roots, applies)) {
        // The active scene has not been touched yet, so dropping the staged roots is all the
        // undoing a failed build needs.
        for (GameObject* go : roots) rt.discardStaged(go);
        // Has to come before the error is copied out, so that the message can carry the line.
        if (!text.empty()) ctx.noteLine(text);
        g_lastError = ctx.error();
        log::error("{}", g_lastError);
        return false;
    }
    Scene& live = rt.replaceActiveScene(std::move(scene));
    // Settings go in after the swap but before any object wakes, so the hooks run by commitStaged
    // start with the new scene's settings in place.
    for (auto& apply : applies) apply();
    // Wake in file order; a root destroyed by an earlier root's hooks is skipped.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* go = r.get()) rt.commitStaged(go);
    (void)live;
    rt.finishSceneLoad();
    g_lastError.clear();
    return true;
}

bool SceneManager::loadPath(const fs::path& file, const std::string& name, int buildIndex) {
    Json doc;
    std::string text, error;
    // The parse is skipped when the read fails, so error holds the message of whichever step
    // failed first.
    if (!Assets::readText(file, text, error) || !Assets::parseJson(text, file.string(), doc, error)) {
        g_lastError = error;
        log::error("{}", error);
        return false;
    }
    return loadDocument(doc, file.string(), name, buildIndex, text);
}

bool SceneManager::loadSceneNow(int buildIndex) {
    const auto& list = buildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        g_lastError = "no scene with build index " + std::to_string(buildIndex);
        log::error("{}", g_lastError);
        return false;
    }
    // A copy, since loadPath takes references and hooks run during the load may replace the build
    // list.
    const BuildEntry e = list[static_cast<std::size_t>(buildIndex)];
    return loadPath(e.file, e.name, buildIndex);
}

bool SceneManager::loadFileNow(std::string_view relativePath) {
    const auto path = Assets::resolve(relativePath);
    if (!path) {
        g_lastError = "scene path \"" + std::string(relativePath) + "\" is not inside the assets folder";
        log::error("{}", g_lastError);
        return false;
    }
    // Index -1 marks a scene outside the build list, which reloadActiveScene then reloads by its
    // path.
    return loadPath(*path, fs::path(*path).stem().string(), -1);
}

bool SceneManager::loadFromString(std::string_view text, std::string_view name) {
    Json doc;
    std::string error;
    if (!Assets::parseJson(text, name, doc, error)) {
        g_lastError = error;
        log::error("{}", error);
        return false;
    }
    return loadDocument(doc, std::string(name), std::string(name), -1, text);
}

bool SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        log::error("no scene with build index {} (the build has {})", buildIndex, sceneCountInBuildSettings());
        return false;
    }
    // True means only that the request was queued. loadSceneNow checks the index again when it
    // runs, and a failure there shows in lastError().
    Runtime::get().requestSceneChange([buildIndex] { loadSceneNow(buildIndex); });
    return true;
}

bool SceneManager::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log::error("no scene named \"{}\" in the build list", name);
        return false;
    }
    return loadScene(index);
}

AsyncLoad SceneManager::loadSceneAsync(int buildIndex) {
    AsyncLoad op;
    op.state_ = std::make_shared<AsyncLoad::State>();
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        log::error("no scene with build index {} (the build has {})", buildIndex, sceneCountInBuildSettings());
        // A refused load counts as done with ok still false, so a caller waiting on isDone() does
        // not wait forever.
        op.state_->done = true;
        return op;
    }
    // The queued request shares ownership of the state, so the caller may drop its AsyncLoad
    // before the load runs.
    auto state = op.state_;
    Runtime::get().requestSceneChange([buildIndex, state] {
        state->ok = loadSceneNow(buildIndex);
        state->done = true;
    });
    return op;
}

AsyncLoad SceneManager::loadSceneAsync(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log::error("no scene named \"{}\" in the build list", name);
        AsyncLoad op;
        op.state_ = std::make_shared<AsyncLoad::State>();
        op.state_->done = true;
        return op;
    }
    return loadSceneAsync(index);
}

bool SceneManager::reloadActiveScene() {
    Scene& s = activeScene();
    if (s.buildIndex() >= 0) return loadScene(s.buildIndex());
    // Copied, as is the name below, because the request runs later and the load replaces the scene
    // that owns these strings.
    const std::string path = s.path();
    if (path.empty()) return false;
    Runtime::get().requestSceneChange([path, name = s.name()] { loadPath(path, name, -1); });
    return true;
}

} // namespace rr
