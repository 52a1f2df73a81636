#pragma once
// Where the game's assets live, and the project settings stored with them (layer names, tags,
// the layer collision matrix) in assets/project.json.

#include "platform/scenefile/Codec.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Assets {
public:
    // The assets folder: $RAGDOLL_RAILS_ASSETS, else the first "assets" folder holding
    // project.json in one of searchFolders(), else ./assets.
    static const std::filesystem::path& root();
    // The folders searched for "assets", nearest first, for an executable in `exeDir`: that
    // folder and those above it up to the repository root (the first with a ".git"); outside a
    // repository only the folder itself and, in a "bin" folder, the install prefix and its
    // share/ragdoll-rails.
    static std::vector<std::filesystem::path> searchFolders(const std::filesystem::path& exeDir);
    // Another folder until the next Runtime is created (set it after creating one, before
    // anything is read from the folder).
    static void setRoot(const std::filesystem::path& root);
    // A path inside the assets folder for a relative name, or nothing when the name would leave
    // it (absolute paths, "..", symlinks pointing outside).
    static std::optional<std::filesystem::path> resolve(std::string_view relative);
    // Reads and parses a JSON file; on failure returns false with a message naming the file and
    // the line and column.
    static bool readJson(const std::filesystem::path& file, Json& out, std::string& error);
    // Reads a file's text (a regular file of sane size only); on failure the message names it.
    static bool readText(const std::filesystem::path& file, std::string& out, std::string& error);
    // Same, from text (tests build scenes from strings); `name` is used in messages.
    static bool parseJson(std::string_view text, std::string_view name, Json& out, std::string& error);
};

// Layer names and tags (assets/project.json).
class Layers {
public:
    // Index of a named layer, or -1.
    static int nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    // Bits of the named layers (unknown names are skipped).
    static std::uint32_t getMask(std::initializer_list<std::string_view> names);
    static bool tagExists(std::string_view tag);
    // Whether layers a and b collide (project collision matrix; all pairs collide by default).
    static bool collides(int a, int b);
    // Until the next Runtime, which starts from the settings as last loaded.
    static void setCollides(int a, int b, bool collide);
    // Loads assets/project.json; errors name the file and path.
    static bool load(std::string& error);
    static void loadDefaults();
};

// A set of layers, as a bit mask.
struct LayerMask {
    std::uint32_t value = 0xffffffffu;
    static LayerMask everything() { return {0xffffffffu}; }
    static LayerMask nothing() { return {0}; }
    static LayerMask of(std::initializer_list<std::string_view> names) { return {Layers::getMask(names)}; }
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

// Scene files write a layer mask as a list of layer names, or as a number of bits.
template <>
struct FieldCodec<LayerMask> {
    static bool read(LayerMask& out, const Json& j, LoadContext& ctx);
};

} // namespace rr
