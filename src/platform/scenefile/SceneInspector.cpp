#include "platform/scenefile/SceneInspector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneLoader.h"

#include <nlohmann/json.hpp>

namespace rr {

bool SceneInspector::inspectDocument(const Json& doc, const std::string& file, std::string_view text,
                                     const Inspect& inspect, std::vector<LoadContext::Problem>& problems) {
    Runtime& rt = Runtime::get();
    // A scene of its own that never becomes active: the staged roots hang there, not in play.
    Scene scene(std::filesystem::path(file).stem().string(), -1);
    scene.setPath(file);
    LoadContext ctx(file);
    ctx.collectProblems(true);
    std::vector<GameObject*> roots;
    std::vector<std::function<void()>> applies; // settings are never applied: nothing goes live
    const bool ok = SceneLoader::buildScene(doc, ctx, scene, roots, applies);
    // Faults that end the read (the document's own shape) are not filed as they happen.
    if (ctx.failed()) problems.push_back({ctx.error(), "", ctx.errorPath()});
    for (LoadContext::Problem p : ctx.problems()) {
        // Where in the file: the line of the deepest part of the path the text holds.
        if (!p.path.empty()) p.message += " (line " + std::to_string(json::lineOfPath(text, p.path)) + ")";
        problems.push_back(std::move(p));
    }
    if (inspect) inspect(roots);
    for (GameObject* go : roots) rt.discardStaged(go);
    return ok && !ctx.failed() && ctx.problems().empty();
}

bool SceneInspector::inspectFile(const std::filesystem::path& file, const Inspect& inspect,
                                 std::vector<LoadContext::Problem>& problems) {
    Json doc;
    std::string text, error;
    if (!Assets::readText(file, text, error) || !Assets::parseJson(text, file.string(), doc, error)) {
        problems.push_back({error, "", ""});
        return false;
    }
    return inspectDocument(doc, file.string(), text, inspect, problems);
}

bool SceneInspector::inspectText(std::string_view text, std::string_view name, const Inspect& inspect,
                                 std::vector<LoadContext::Problem>& problems) {
    Json doc;
    std::string error;
    if (!Assets::parseJson(text, name, doc, error)) {
        problems.push_back({error, "", ""});
        return false;
    }
    return inspectDocument(doc, std::string(name), text, inspect, problems);
}

} // namespace rr
