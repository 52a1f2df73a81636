/*
 * Finds the assets folder, reads JSON from it with errors that name the file and the place, and
 * keeps the table of layers, tags and layer collisions that the game queries. Assets::root picks
 * the folder once and keeps it, and resolve and the project reader build their paths on it.
 * Layers::load fills the table from project.json, starting from built-in names, and the Layers
 * queries and the LayerMask codec then look names up in it. Names therefore resolve against
 * whatever was loaded last, so the project has to be loaded before scene data that mentions its
 * own layers.
 */
#include "platform/scenefile/Assets.h"

#include "platform/core/FileRead.h"
#include "platform/core/JsonDepth.h"
#include "platform/core/Log.h"
#include "platform/core/StateReset.h"
#include "platform/scenefile/Codec.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <unistd.h>

namespace rr {

namespace fs = std::filesystem;

namespace {
fs::path g_root;
// Set by both root() and setRoot(); while it is true, root() returns g_root without searching,
// even if that path is empty or does not exist.
bool g_rootSet = false;

// Far above the largest shipped file (a menu template of about 120 KB); a file beyond it is
// refused before it is read into memory.
constexpr std::size_t kMaxAssetFileBytes = 32u << 20;

struct ProjectSettings {
    std::array<std::string, 32> layerNames;
    std::vector<std::string> tags;
    std::array<std::uint32_t, 32> collide; // bit b of collide[a]: a and b collide
    ProjectSettings() { reset(); }
    void reset() {
        // Slots without a name hold an empty string: by default 3 and 6 to 31.
        layerNames = {};
        layerNames[0] = "Default";
        layerNames[1] = "TransparentFX";
        layerNames[2] = "Ignore Raycast";
        layerNames[4] = "Water";
        layerNames[5] = "UI";
        tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
        // Each pair of layers collides until setCollides clears it, including layers that have no
        // name.
        collide.fill(0xffffffffu);
    }
};
ProjectSettings g_project;
// As last loaded: play may change the collision matrix (Physics::ignoreLayerCollision).
ProjectSettings g_loadedProject;

// A new runtime looks for the assets folder again (a root set by a test is forgotten) and
// starts from the project settings as loaded.
RR_RESET_ON_NEW_RUNTIME {
    g_root.clear();
    g_rootSet = false;
    g_project = g_loadedProject;
}

fs::path executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

} // namespace

// Where the assets folder is looked for: next to the executable and in the folders above it, up
// to the repository that holds the build (the first folder with a ".git") or, for an installed
// game, the install prefix (the folder above "bin"). The walk never goes further: a binary built
// in a shared temporary folder must not pick up an "assets" folder someone else made above it.
std::vector<fs::path> Assets::searchFolders(const fs::path& exeDir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // Kept apart from `out` because these folders count only if the walk meets a ".git"; otherwise
    // the chain is dropped and the shorter installed-game list is returned.
    std::vector<fs::path> chain;
    for (fs::path dir = exeDir; !dir.empty(); dir = dir.parent_path()) {
        chain.push_back(dir);
        if (fs::exists(dir / ".git", ec)) return chain; // the repository root ends the walk
        // The file system root is its own parent, so without this test the loop would not end.
        if (dir == dir.parent_path()) break;
    }
    // With no repository above it, /usr/bin gives /usr/bin, /usr and /usr/share/ragdoll-rails; a
    // folder not called "bin" gives only itself.
    out.push_back(exeDir);
    if (exeDir.filename() == "bin" && exeDir.has_parent_path()) {
        out.push_back(exeDir.parent_path());
        out.push_back(exeDir.parent_path() / "share" / "ragdoll-rails");
    }
    return out;
}

namespace {
std::string lineColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}
} // namespace

const fs::path& Assets::root() {
    if (g_rootSet) return g_root;
    // Set before the search, so the fallback at the end is remembered too and later calls do not
    // search again.
    g_rootSet = true;
    if (const char* env = std::getenv("RAGDOLL_RAILS_ASSETS"); env && *env) {
        g_root = fs::path(env);
        return g_root;
    }
    std::error_code ec;
    for (const fs::path& dir : searchFolders(executableDir())) {
        // Looks for project.json rather than just a folder called "assets", so an unrelated folder
        // of that name is passed over.
        if (fs::exists(dir / "assets" / "project.json", ec)) {
            g_root = dir / "assets";
            return g_root;
        }
    }
    g_root = fs::current_path() / "assets";
    return g_root;
}

void Assets::setRoot(const fs::path& r) {
    g_root = r;
    g_rootSet = true;
}

// Maps a path relative to the assets folder to a canonical one, or nullopt if it is empty,
// absolute or leads outside. Any ".." part is refused, even in "a/../b", which would stay inside.
// The file need not exist, since weakly_canonical accepts missing trailing parts; callers still
// have to handle a failed read.
std::optional<fs::path> Assets::resolve(std::string_view relative) {
    if (relative.empty()) return std::nullopt;
    const fs::path rel{std::string(relative)};
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(root(), ec);
    const fs::path full = fs::weakly_canonical(root() / rel, ec);
    if (ec) return std::nullopt;
    // The canonical path must still lie inside the assets folder (symlinks may not escape).
    auto b = base.begin(), f = full.begin();
    // Compares whole path components, so a sibling such as /x/assets2 does not pass for /x/assets
    // as it would with a string prefix test.
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *b != *f) return std::nullopt;
    return full;
}

bool Assets::parseJson(std::string_view text, std::string_view name, Json& out, std::string& error) {
    // Checked before parsing, so that deeply nested text never reaches the parser.
    if (jsonNestingDepth(text) > kMaxJsonNesting) {
        error = std::string(name) + ": nests deeper than " + std::to_string(kMaxJsonNesting) +
                " levels of arrays and objects; refused";
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1 while lineColumn expects an offset from 0; the test for
        // 0 keeps the unsigned subtraction from wrapping.
        error = std::string(name) + ": " + lineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON (" +
                e.what() + ")";
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = std::string(name) + ": not valid JSON (" + e.what() + ")";
        return false;
    }
}

bool Assets::readText(const fs::path& file, std::string& out, std::string& error) {
    std::string why;
    if (readRegularFile(file, kMaxAssetFileBytes, out, why) == FileReadResult::Ok) return true;
    error = file.string() + ": cannot be read (" + why + ")";
    return false;
}

bool Assets::readJson(const fs::path& file, Json& out, std::string& error) {
    std::string text;
    return readText(file, text, error) && parseJson(text, file.string(), out, error);
}

// --- Layers ---

int Layers::nameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot, which is 3 with the default
    // names.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (g_project.layerNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return g_project.layerNames[static_cast<std::size_t>(layer)];
}

// Unknown names add no bit and are not reported. With the default names, {"Default", "UI"} sets
// bits 0 and 5, which is 33.
std::uint32_t Layers::getMask(std::initializer_list<std::string_view> names) {
    std::uint32_t m = 0;
    for (auto n : names) {
        const int l = nameToLayer(n);
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

bool Layers::tagExists(std::string_view tag) {
    for (const auto& t : g_project.tags)
        if (t == tag) return true;
    return false;
}

bool Layers::collides(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (g_project.collide[static_cast<std::size_t>(a)] >> b) & 1u;
}

void Layers::setCollides(int a, int b, bool c) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    // Writes both rows, because collides(a, b) reads only row a. Turning off 4 and 5 clears bit 5
    // of row 4 and bit 4 of row 5.
    auto set = [&](int x, int y) {
        auto& bits = g_project.collide[static_cast<std::size_t>(x)];
        bits = c ? (bits | (1u << y)) : (bits & ~(1u << y));
    };
    set(a, b);
    set(b, a);
}

void Layers::loadDefaults() {
    g_project.reset();
    // The loaded copy is replaced as well, so a new runtime also starts from these defaults.
    g_loadedProject = g_project;
}

namespace {
bool readProject(std::string& error) {
    // The file adds to the built-in settings, so a repeated load does not pile up names from the
    // one before. A failure part way leaves the entries read so far in place.
    g_project.reset();
    const fs::path file = Assets::root() / "project.json";
    Json doc;
    if (!Assets::readJson(file, doc, error)) return false;
    LoadContext ctx(file.string());
    if (const Json* layers = json::find(doc, "layers")) {
        auto g = ctx.at("layers");
        if (!layers->is_object()) return error = file.string() + ": /layers: expected an object name -> index", false;
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            int index = -1;
            if (!json::toInt(it.value(), index) || index < 0 || index > 31) {
                error = file.string() + ": /layers/" + it.key() + ": expected a layer index 0..31";
                return false;
            }
            // Replaces a built-in name at the same index; if two names share an index, the one
            // visited later stays.
            g_project.layerNames[static_cast<std::size_t>(index)] = it.key();
        }
    }
    if (const Json* tags = json::find(doc, "tags")) {
        if (!tags->is_array()) return error = file.string() + ": /tags: expected an array of names", false;
        for (const auto& t : *tags)
            if (t.is_string() && !Layers::tagExists(t.get<std::string>())) g_project.tags.push_back(t.get<std::string>());
    }
    // Has to come after the layers, since the pairs are given by name and may use names defined
    // just above. An unknown name is an error here, unlike in getMask.
    if (const Json* ignore = json::find(doc, "ignoreCollisions")) {
        if (!ignore->is_array()) return error = file.string() + ": /ignoreCollisions: expected pairs of layer names", false;
        for (std::size_t i = 0; i < ignore->size(); ++i) {
            const Json& pair = (*ignore)[i];
            const std::string where = file.string() + ": /ignoreCollisions/" + std::to_string(i);
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                return error = where + ": expected [\"LayerA\", \"LayerB\"]", false;
            const int a = Layers::nameToLayer(pair[0].get<std::string>()), b = Layers::nameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0) return error = where + ": unknown layer name", false;
            Layers::setCollides(a, b, false);
        }
    }
    return true;
}
} // namespace

bool Layers::load(std::string& error) {
    const bool ok = readProject(error);
    // Copied on failure too, so the live settings and the ones a new runtime restores agree either
    // way.
    g_loadedProject = g_project;
    return ok;
}

bool FieldCodec<LayerMask>::read(LayerMask& out, const Json& j, LoadContext& ctx) {
    // A number is taken as the raw bit mask, with no check that its layers have names.
    if (j.is_number()) {
        unsigned bits = 0;
        if (!FieldCodec<unsigned>::read(bits, j, ctx)) return false;
        out.value = bits;
        return true;
    }
    if (!j.is_array()) return ctx.fail("expected a list of layer names, got " + json::describe(j));
    // Clears any default held by the field, so the list replaces it and an empty list means no
    // layers.
    out.value = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto g = ctx.at(i);
        if (!j[i].is_string()) return ctx.fail("expected a layer name");
        const int l = Layers::nameToLayer(j[i].get<std::string>());
        if (l < 0) return ctx.fail("unknown layer \"" + j[i].get<std::string>() + "\"");
        out.value |= 1u << l;
    }
    return true;
}

} // namespace rr
