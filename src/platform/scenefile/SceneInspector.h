#pragma once
// Reads a scene file the way a load does, without making it live: every object is built staged
// (no hook runs, nothing joins the active scene), every problem is collected instead of
// stopping at the first, and a caller's inspection sees the built roots before they are freed.
// Tools that judge scene files (the level checker) use it; playing never does.

#include "platform/scenefile/LoadContext.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class GameObject;

class SceneInspector {
public:
    using Inspect = std::function<void(const std::vector<GameObject*>& roots)>;
    // Problems of the file (a file that is not valid JSON gives one, with its line); `inspect`
    // runs on whatever could be built, even when there were problems, unless the file could
    // not be read at all. Returns true when the file has no problem the loader knows of.
    static bool inspectFile(const std::filesystem::path& file, const Inspect& inspect,
                            std::vector<LoadContext::Problem>& problems);
    // The same for JSON text; `name` stands for the file in messages.
    static bool inspectText(std::string_view jsonText, std::string_view name, const Inspect& inspect,
                            std::vector<LoadContext::Problem>& problems);

private:
    static bool inspectDocument(const Json& doc, const std::string& file, std::string_view text, const Inspect& inspect,
                                std::vector<LoadContext::Problem>& problems);
};

} // namespace rr
