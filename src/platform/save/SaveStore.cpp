#include "platform/save/SaveStore.h"

#include "platform/core/FileRead.h"
#include "platform/core/JsonDepth.h"
#include "platform/core/Log.h"
#include "platform/core/StateReset.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <limits>
#include <unistd.h>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace rr {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// Keys saved for the first time that need no new memory: the game has about twenty.
constexpr std::size_t kSpareEntries = 48;
// Longest key a spare entry holds without growing (the game's are below 30 characters).
constexpr std::size_t kSpareKeyRoom = 48;
// Members of map<int,bool> values (guns and ropes owned) added without new memory, and such
// maps saved for the first time.
constexpr std::size_t kSpareMapMembers = 64;
constexpr std::size_t kSpareMaps = 4;
// The save file's text, kept from save to save: a full profile is about 2 KiB.
constexpr std::size_t kSaveTextRoom = 16u << 10;
} // namespace

struct SaveStore::Cache {
    Cache();
    // The value of `key`'s entry, typed `type`: made or retyped as needed, without new memory
    // while the spares last. keepOthers: an entry already of that type keeps its other members.
    Json& entryValue(std::string_view key, const char* type, bool keepOthers);

    Json values = Json::object(); // key -> {"type": ..., "value": ...}
    bool loaded = false;
    // The game saves in the middle of play (coins, progress, and at every level's end), and a
    // save must not cost the frame new memory. Values change in place; a key saved for the
    // first time takes an entry made here ahead ({"type": "", "value": null} under a spare
    // key, renamed as it moves into `values`), and so does a member added to a map.
    Json::object_t spareEntries;
    Json::object_t spareMapMembers;
    std::vector<Json> spareMaps; // empty objects, for the value of a map saved the first time
    // The file's text and its writer, kept from save to save.
    std::string text;
    nlohmann::detail::serializer<Json> writer{
        std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(text), ' '};
    std::string path;    // the save file, and the temporary file a save is written to first
    std::string tmpPath;
    std::string probePath; // fileExists' path
};

SaveStore::Cache::Cache() {
    text.reserve(kSaveTextRoom);
    // Spare keys only need to differ from each other; the room is what counts.
    std::string key;
    for (std::size_t i = 0; i < kSpareEntries; ++i) {
        key.clear();
        key.reserve(kSpareKeyRoom);
        key.append(std::to_string(i));
        Json entry = Json::object();
        entry["type"] = "";
        entry["value"] = nullptr;
        spareEntries.emplace(std::move(key), std::move(entry));
        key = std::string();
    }
    for (std::size_t i = 0; i < kSpareMapMembers; ++i) spareMapMembers.emplace(std::to_string(i), Json(false));
    spareMaps.reserve(kSpareMaps);
    for (std::size_t i = 0; i < kSpareMaps; ++i) spareMaps.emplace_back(Json::object());
}

namespace {
std::unique_ptr<SaveStore> g_store;
fs::path g_configuredDir;

// A new runtime reads the save file again, from the default directory unless configured anew:
// a store configured for a test, or a copy of a file written meanwhile, does not carry over.
RR_RESET_ON_NEW_RUNTIME {
    g_store.reset();
    g_configuredDir.clear();
}

// The entry of a key already saved with that type, else nullptr.
Json* entryOfType(Json& values, std::string_view key, const char* type) {
    auto it = values.find(key);
    if (it == values.end() || !it->is_object()) return nullptr;
    auto t = it->find("type");
    if (t == it->end() || !t->is_string() || t->get_ref<const std::string&>() != type) return nullptr;
    auto v = it->find("value");
    return v == it->end() ? nullptr : &*v;
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#if defined(__EMSCRIPTEN__)
    // In the browser the folder is in memory, mirrored to IndexedDB (browser-storage.js):
    // bring the stored copy up to date, in one transaction.
    EM_ASM({
        if (Module['rrSaves']) Module['rrSaves'].persist();
    });
#endif
}
} // namespace

fs::path SaveStore::defaultDirectory() {
    if (const char* env = std::getenv("RAGDOLL_RAILS_SAVE_DIR"); env && *env) return fs::path(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "ragdoll-rails";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "ragdoll-rails";
    return fs::current_path() / "save";
}

void SaveStore::configure(const fs::path& dir) {
    g_configuredDir = dir.empty() ? defaultDirectory() : dir;
    g_store = std::make_unique<SaveStore>(g_configuredDir);
}

SaveStore& SaveStore::instance() {
    if (!g_store) configure(g_configuredDir);
    return *g_store;
}

SaveStore::SaveStore(fs::path directory) : directory_(std::move(directory)), cache_(std::make_unique<Cache>()) {
    cache_->path = filePath().string();
    cache_->tmpPath = cache_->path + ".tmp";
}
SaveStore::~SaveStore() = default;

namespace {
// A save holds a handful of small values; a file far beyond that is not ours.
constexpr std::size_t kMaxSaveFileBytes = 4u << 20;

bool parseMapKey(const std::string& key, int& out) {
    const auto [end, err] = std::from_chars(key.data(), key.data() + key.size(), out);
    return err == std::errc() && end == key.data() + key.size() && !key.empty();
}

// A whole number that fits an int, as the save writes it (never a bool, never 1e300 or 3e9).
bool strictInt(const Json& v, int& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

bool strictFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool strictMap(const Json& v, IntBoolMap* out) {
    if (!v.is_object()) return false;
    for (auto it = v.begin(); it != v.end(); ++it) {
        int k = 0;
        if (!parseMapKey(it.key(), k) || !it.value().is_boolean()) return false;
        if (out) (*out)[k] = it.value().get<bool>();
    }
    return true;
}

// Why an entry of a known type does not hold a value of that type, or "" when it does. Entries
// of other type names are kept as they are (a newer game may write them).
std::string checkEntry(const Json& entry) {
    const std::string type = entry["type"].get<std::string>();
    const Json& v = entry["value"];
    int i = 0;
    float f = 0;
    if (type == "int" && !strictInt(v, i)) return "is not a whole number that fits an int";
    if (type == "float" && !strictFloat(v, f)) return "is not a finite number";
    if (type == "bool" && !v.is_boolean()) return "is not true or false";
    if (type == "string" && !v.is_string()) return "is not a string";
    if (type == "map<int,bool>" && !strictMap(v, nullptr)) return "is not a map of whole numbers to true or false";
    return {};
}

// Moves `path` to the first free "<name>.broken-N" without ever replacing a file kept earlier.
bool moveAside(const fs::path& path, fs::path& aside, std::string& error) {
    std::error_code ec;
    for (unsigned long n = 1;; ++n) {
        aside = path;
        aside += ".broken-" + std::to_string(n);
#if !defined(__EMSCRIPTEN__)
        // The browser's in-memory file system has no renameat2; nothing else writes there.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            error = std::strerror(errno);
            return false;
        }
#endif
        // A file system without no-replace renames: check, then rename.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) error = ec.message();
        return !ec;
    }
}
} // namespace

void SaveStore::ensureLoaded() {
    if (cache_->loaded) return;
    cache_->loaded = true;
    cache_->values = Json::object();
    const fs::path path = filePath();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return;

    std::string reason;
    std::string text;
    switch (readRegularFile(path, kMaxSaveFileBytes, text, reason)) {
    case FileReadResult::Ok: break;
    case FileReadResult::Missing: return; // a dangling link: nothing saved yet
    case FileReadResult::Unreadable: reason = "cannot open: " + reason; break;
    default: break;
    }
    if (reason.empty()) {
        if (jsonNestingDepth(text) > kMaxJsonNesting) {
            reason = "nests deeper than " + std::to_string(kMaxJsonNesting) + " levels";
        } else {
            Json parsed = Json::parse(text, nullptr, false);
            if (parsed.is_discarded()) {
                reason = "not valid JSON";
            } else if (!parsed.is_object()) {
                reason = "top level is not an object";
            } else {
                for (auto it = parsed.begin(); it != parsed.end() && reason.empty(); ++it) {
                    const Json& v = it.value();
                    if (!v.is_object() || !v.contains("type") || !v.contains("value") || !v["type"].is_string())
                        reason = "entry \"" + it.key() + "\" is not a typed value";
                    else if (const std::string bad = checkEntry(v); !bad.empty())
                        reason = "the value of \"" + it.key() + "\" " + bad;
                }
                if (reason.empty()) {
                    cache_->values = std::move(parsed);
                    return;
                }
            }
        }
    }

    // Keep the unreadable file for inspection under the first free ".broken-N" name.
    fs::path aside;
    std::string error;
    const bool moved = moveAside(path, aside, error);
    syncDirectory(directory_);
    if (!moved)
        log::error("save file {} could not be read ({}) and could not be moved aside: {}; starting from defaults",
                   path.string(), reason, error);
    else
        log::error("save file {} could not be read ({}); kept as {}; starting from defaults", path.string(), reason,
                   aside.string());
}

void SaveStore::writeFile() {
    Cache& cache = *cache_;
    const std::string& path = cache.path;
    const std::string& tmp = cache.tmpPath;
    cache.text.clear();
    cache.writer.dump(cache.values, true, false, 1);
    const std::string& data = cache.text;

    // Reported once until a save succeeds again: a read-only or full disk must not flood the log
    // with one line per save while play goes on.
    auto fail = [&](const std::string& what) {
        if (!writeFailureReported_)
            log::error("{}; play goes on, but progress is not kept until the save directory can be written", what);
        writeFailureReported_ = true;
    };
    // The temporary name is fresh every time and never followed through a symlink: whatever
    // sits at that name (a link placed there, a file left by a crash) is removed, and the new
    // file is created exclusively, so a save can only ever write a file of its own.
    // The directory is made when it is not there (the first save, or the folder removed
    // meanwhile); asking the file system first spares the path walk of every later save.
    if (::access(directory_.c_str(), F_OK) != 0) {
        std::error_code ec;
        fs::create_directories(directory_, ec);
    }
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        fail("save file " + tmp + " could not be replaced: " + std::strerror(errno));
        return;
    }
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("save file " + tmp + " could not be written: " + std::strerror(errno));
        return;
    }
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(tmp.c_str());
        fail("save file " + tmp + " could not be written: " + std::strerror(writeErrno));
        return;
    }
    if (beforeRename_ && !beforeRename_()) return; // simulated crash
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        fail("save file " + tmp + " could not replace " + path + ": " + std::strerror(errno));
        return;
    }
    syncDirectory(directory_);
    writeFailureReported_ = false;
}

Json& SaveStore::Cache::entryValue(std::string_view key, const char* type, bool keepOthers) {
    // An entry of that type already: its value changes, and whatever else the entry holds
    // (a newer game's notes) stays.
    if (keepOthers)
        if (Json* v = entryOfType(values, key, type)) return *v;
    auto& entries = values.get_ref<Json::object_t&>();
    auto it = entries.find(key);
    if (it != entries.end()) {
        // Saved before with another type (or a map, saved whole): the entry becomes
        // {"type": type, "value": ...}, in place when that is all it holds.
        Json& entry = it->second;
        auto t = entry.is_object() ? entry.find("type") : entry.end();
        auto v = entry.is_object() ? entry.find("value") : entry.end();
        if (entry.is_object() && entry.size() == 2 && t != entry.end() && t->is_string() && v != entry.end()) {
            if (t->get_ref<const std::string&>() != type) t->get_ref<std::string&>() = type;
            return *v;
        }
        entry = {{"type", type}, {"value", nullptr}};
        return entry["value"];
    }
    if (spareEntries.empty()) {
        auto made = entries.emplace(std::string(key), Json{{"type", type}, {"value", nullptr}});
        return made.first->second["value"];
    }
    auto node = spareEntries.extract(spareEntries.begin());
    node.key().assign(key);
    node.mapped().find("type")->get_ref<std::string&>() = type;
    Json& entry = entries.insert(std::move(node)).position->second;
    return *entry.find("value");
}

void SaveStore::save(std::string_view key, int value) {
    ensureLoaded();
    cache_->entryValue(key, "int", true) = value;
    writeFile();
}
void SaveStore::save(std::string_view key, float value) {
    ensureLoaded();
    cache_->entryValue(key, "float", true) = value;
    writeFile();
}
void SaveStore::save(std::string_view key, bool value) {
    ensureLoaded();
    cache_->entryValue(key, "bool", true) = value;
    writeFile();
}
void SaveStore::save(std::string_view key, const std::string& value) {
    ensureLoaded();
    Json& v = cache_->entryValue(key, "string", true);
    if (v.is_string()) v.get_ref<std::string&>() = value;
    else v = value;
    writeFile();
}
void SaveStore::save(std::string_view key, const IntBoolMap& value) {
    ensureLoaded();
    // A map is saved whole: the entry holds exactly its members, keyed by their numbers in
    // decimal. Members stay where they are when they are kept, and come from the spares when
    // they are new.
    Cache& cache = *cache_;
    Json& v = cache.entryValue(key, "map<int,bool>", false);
    if (!v.is_object()) {
        if (cache.spareMaps.empty()) {
            v = Json::object();
        } else {
            v = std::move(cache.spareMaps.back());
            cache.spareMaps.pop_back();
        }
    }
    auto& members = v.get_ref<Json::object_t&>();
    char digits[16];
    auto decimal = [&digits](int k) {
        const auto [end, err] = std::to_chars(digits, digits + sizeof digits, k);
        (void)err;
        return std::string_view(digits, static_cast<std::size_t>(end - digits));
    };
    for (auto it = members.begin(); it != members.end();) {
        int k = 0;
        const bool kept = parseMapKey(it->first, k) && value.count(k) != 0 && decimal(k) == it->first;
        if (kept) {
            ++it;
            continue;
        }
        auto gone = it++;
        auto node = members.extract(gone);
        cache.spareMapMembers.insert(std::move(node)); // dropped when a spare has that name
    }
    for (const auto& [k, on] : value) {
        const std::string_view name = decimal(k);
        if (auto it = members.find(name); it != members.end()) {
            it->second = on;
            continue;
        }
        if (cache.spareMapMembers.empty()) {
            members.emplace(std::string(name), Json(on));
            continue;
        }
        auto node = cache.spareMapMembers.extract(cache.spareMapMembers.begin());
        node.key().assign(name);
        node.mapped() = on;
        members.insert(std::move(node));
    }
    writeFile();
}

template <class T>
SaveValue<T> SaveStore::loadTyped(std::string_view key, const char* type) {
    ensureLoaded();
    SaveValue<T> out;
    auto it = cache_->values.find(key);
    if (it == cache_->values.end()) return out;
    const Json* found = entryOfType(cache_->values, key, type);
    if (!found) {
        out.error = SaveError::WrongType;
        return out;
    }
    const Json& v = *found;
    bool fits = false;
    if constexpr (std::is_same_v<T, IntBoolMap>) fits = strictMap(v, &out.value);
    else if constexpr (std::is_same_v<T, int>) fits = strictInt(v, out.value);
    else if constexpr (std::is_same_v<T, float>) fits = strictFloat(v, out.value);
    else if constexpr (std::is_same_v<T, bool>) fits = v.is_boolean() && (out.value = v.get<bool>(), true);
    else fits = v.is_string() && (out.value = v.get<std::string>(), true);
    if (!fits) {
        out.value = T{};
        out.error = SaveError::WrongType;
        return out;
    }
    out.error = SaveError::None;
    return out;
}

SaveValue<int> SaveStore::loadInt(std::string_view key) { return loadTyped<int>(key, "int"); }
SaveValue<float> SaveStore::loadFloat(std::string_view key) { return loadTyped<float>(key, "float"); }
SaveValue<bool> SaveStore::loadBool(std::string_view key) { return loadTyped<bool>(key, "bool"); }
SaveValue<std::string> SaveStore::loadString(std::string_view key) { return loadTyped<std::string>(key, "string"); }
SaveValue<IntBoolMap> SaveStore::loadIntBoolMap(std::string_view key) {
    return loadTyped<IntBoolMap>(key, "map<int,bool>");
}

bool SaveStore::keyExists(std::string_view key) {
    ensureLoaded();
    return cache_->values.contains(key);
}

bool SaveStore::fileExists(std::string_view fileName) const {
    if (fileName.empty() || fileName.find('/') != std::string_view::npos ||
        fileName.find('\\') != std::string_view::npos || fileName == "." || fileName == "..")
        return false;
    // Asked in play (the power bar, the profile check): the path is built in kept storage.
    std::string& path = cache_->probePath;
    path.assign(directory_.native());
    if (!path.empty() && path.back() != '/') path.push_back('/');
    path.append(fileName);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void SaveStore::deleteKey(std::string_view key) {
    ensureLoaded();
    cache_->values.erase(std::string(key));
    writeFile();
}

} // namespace rr
