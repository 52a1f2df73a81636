#pragma once
// Level scenes: the build list (assets/levels/"Level N.json", in order of N), loading by name
// or build index, reloading, and the scene count.
//
// Loads asked for during a frame happen at the end of that frame (the old scene's objects get
// their destroy hooks, then the new scene's objects wake), so both loadScene and
// loadSceneAsync are done by the next frame. Names are matched against the build list only,
// ignoring case ("LEVEL 12" finds "Level 12"); a name that is not in the list loads nothing.

#include "platform/scenefile/LoadContext.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Scene;

struct BuildEntry {
    std::string name;           // "Level 3"
    std::filesystem::path file; // assets/levels/Level 3.json
};

// Progress of an asynchronous load.
class AsyncLoad {
public:
    AsyncLoad() = default;
    bool isDone() const { return state_ && state_->done; }
    bool succeeded() const { return state_ && state_->ok; }
    bool valid() const { return static_cast<bool>(state_); }

private:
    friend class SceneManager;
    struct State {
        bool done = false;
        bool ok = false;
    };
    std::shared_ptr<State> state_;
};

class SceneManager {
public:
    // Reads assets/levels for "Level N.json" files; the build index is the position in N order.
    static void scanBuildList();
    static void setBuildList(std::vector<BuildEntry> entries);
    static const std::vector<BuildEntry>& buildList();
    static int sceneCountInBuildSettings();
    // Build index of a scene name (case-insensitive), or -1.
    static int buildIndexOf(std::string_view name);

    // Loads at the end of this frame. False (with a log line) when the name or index is not
    // in the build list.
    static bool loadScene(std::string_view name);
    static bool loadScene(int buildIndex);
    static AsyncLoad loadSceneAsync(std::string_view name);
    static AsyncLoad loadSceneAsync(int buildIndex);
    // Loads the active scene again.
    static bool reloadActiveScene();

    // Loads at once (start-up, tools, tests). False with the error logged; the current scene
    // stays when the new one is broken.
    static bool loadSceneNow(int buildIndex);
    // A scene file under assets/ outside the build list (the showcase, test fixtures).
    static bool loadFileNow(std::string_view relativePath);
    // A scene from JSON text; `name` is used for the scene and in errors.
    static bool loadFromString(std::string_view jsonText, std::string_view name);
    // The last load error ("" when the last load worked).
    static const std::string& lastError();

    static Scene& activeScene();

private:
    // `text` is the document's source, for the line of an error.
    static bool loadDocument(const Json& doc, const std::string& file, const std::string& name, int buildIndex,
                             std::string_view text = {});
    static bool loadPath(const std::filesystem::path& file, const std::string& name, int buildIndex);
};

} // namespace rr
