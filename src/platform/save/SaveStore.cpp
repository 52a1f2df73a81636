#include "platform/save/SaveStore.h"

#include "platform/core/Log.h"
#include "platform/core/StateReset.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace rr {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct SaveStore::Cache {
    Json values = Json::object(); // key -> {"type": ..., "value": ...}
    bool loaded = false;
};

namespace {
std::unique_ptr<SaveStore> g_store;
fs::path g_configuredDir;

// A new runtime reads the save file again, from the default directory unless configured anew:
// a store configured for a test, or a copy of a file written meanwhile, does not carry over.
RR_RESET_ON_NEW_RUNTIME {
    g_store.reset();
    g_configuredDir.clear();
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

SaveStore::SaveStore(fs::path directory) : directory_(std::move(directory)), cache_(std::make_unique<Cache>()) {}
SaveStore::~SaveStore() = default;

void SaveStore::ensureLoaded() {
    if (cache_->loaded) return;
    cache_->loaded = true;
    cache_->values = Json::object();
    const fs::path path = filePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;

    std::string reason;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            reason = std::string("cannot open: ") + std::strerror(errno);
        } else {
            std::stringstream ss;
            ss << in.rdbuf();
            Json parsed = Json::parse(ss.str(), nullptr, false);
            if (parsed.is_discarded()) {
                reason = "not valid JSON";
            } else if (!parsed.is_object()) {
                reason = "top level is not an object";
            } else {
                for (auto it = parsed.begin(); it != parsed.end(); ++it) {
                    const Json& v = it.value();
                    if (!v.is_object() || !v.contains("type") || !v.contains("value") || !v["type"].is_string()) {
                        reason = "entry \"" + it.key() + "\" is not a typed value";
                        break;
                    }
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
    for (int n = 1; n < 10000; ++n) {
        aside = path;
        aside += ".broken-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(path, aside, ec);
    syncDirectory(directory_);
    if (ec)
        log::error("save file {} could not be read ({}) and could not be moved aside: {}; starting from defaults",
                   path.string(), reason, ec.message());
    else
        log::error("save file {} could not be read ({}); kept as {}; starting from defaults", path.string(), reason,
                   aside.string());
}

void SaveStore::writeFile() {
    std::error_code ec;
    fs::create_directories(directory_, ec);
    const fs::path path = filePath();
    fs::path tmp = path;
    tmp += ".tmp";
    const std::string data = cache_->values.dump(1);

    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::error("save file {} could not be written: {}", tmp.string(), std::strerror(errno));
        return;
    }
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        log::error("save file {} could not be written: {}", tmp.string(), std::strerror(errno));
        return;
    }
    if (beforeRename_ && !beforeRename_()) return; // simulated crash
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        log::error("save file {} could not replace {}: {}", tmp.string(), path.string(), std::strerror(errno));
        return;
    }
    syncDirectory(directory_);
}

void SaveStore::save(std::string_view key, int value) {
    ensureLoaded();
    cache_->values[std::string(key)] = {{"type", "int"}, {"value", value}};
    writeFile();
}
void SaveStore::save(std::string_view key, float value) {
    ensureLoaded();
    cache_->values[std::string(key)] = {{"type", "float"}, {"value", value}};
    writeFile();
}
void SaveStore::save(std::string_view key, bool value) {
    ensureLoaded();
    cache_->values[std::string(key)] = {{"type", "bool"}, {"value", value}};
    writeFile();
}
void SaveStore::save(std::string_view key, const std::string& value) {
    ensureLoaded();
    cache_->values[std::string(key)] = {{"type", "string"}, {"value", value}};
    writeFile();
}
void SaveStore::save(std::string_view key, const IntBoolMap& value) {
    ensureLoaded();
    Json m = Json::object();
    for (const auto& [k, v] : value) m[std::to_string(k)] = v;
    cache_->values[std::string(key)] = {{"type", "map<int,bool>"}, {"value", m}};
    writeFile();
}

template <class T>
SaveValue<T> SaveStore::loadTyped(std::string_view key, const char* type) {
    ensureLoaded();
    SaveValue<T> out;
    auto it = cache_->values.find(std::string(key));
    if (it == cache_->values.end()) return out;
    if ((*it)["type"] != type) {
        out.error = SaveError::WrongType;
        return out;
    }
    const Json& v = (*it)["value"];
    try {
        if constexpr (std::is_same_v<T, IntBoolMap>) {
            for (auto m = v.begin(); m != v.end(); ++m) out.value[std::stoi(m.key())] = m.value().get<bool>();
        } else {
            out.value = v.get<T>();
        }
        out.error = SaveError::None;
    } catch (const std::exception&) {
        out.value = T{};
        out.error = SaveError::WrongType;
    }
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
    return cache_->values.contains(std::string(key));
}

bool SaveStore::fileExists(std::string_view fileName) const {
    if (fileName.empty() || fileName.find('/') != std::string_view::npos ||
        fileName.find('\\') != std::string_view::npos || fileName == "." || fileName == "..")
        return false;
    std::error_code ec;
    return fs::is_regular_file(directory_ / fs::path(std::string(fileName)), ec);
}

void SaveStore::deleteKey(std::string_view key) {
    ensureLoaded();
    cache_->values.erase(std::string(key));
    writeFile();
}

} // namespace rr
