#include "platform/scenefile/DataAsset.h"

#include "platform/core/StateReset.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

namespace rr {

namespace fs = std::filesystem;

namespace {
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> g_cache;
std::map<std::type_index, std::map<std::string, fs::path>> g_index;

// Records are shared by every scene of a run; a new runtime reads them again.
RR_RESET_ON_NEW_RUNTIME { DataAssets::clearCache(); }

const std::map<std::string, fs::path>& indexFor(std::type_index type, const std::string& typeName) {
    auto it = g_index.find(type);
    if (it != g_index.end()) return it->second;
    auto& entries = g_index[type];
    const fs::path dir = Assets::root() / "data" / typeName;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") entries[e.path().stem().string()] = e.path();
    return entries;
}
} // namespace

std::shared_ptr<void> DataAssets::fromJson(std::type_index type, const Json& j, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || !info->makeShared) {
        ctx.fail(std::string("field type ") + type.name() + " is not a registered record");
        return nullptr;
    }
    std::shared_ptr<void> p = info->makeShared();
    // An asset is read in a context of its own: its references (if any) resolve among its own
    // ids, and the enclosing file's pending references are left for the enclosing file.
    LoadContext own(ctx.file());
    // Messages keep the enclosing file's path to the field (none for an asset file of its own).
    std::optional<LoadContext::PathGuard> guard;
    if (const std::string path = ctx.currentPath(); path != "/") guard.emplace(own, path.substr(1));
    if (!readRecord(type, p.get(), j, own) || !own.resolveFixups()) {
        ctx.adoptError(own);
        return nullptr;
    }
    return p;
}

std::shared_ptr<void> DataAssets::load(std::type_index type, const std::string& name, std::string& error) {
    if (auto it = g_cache.find({type, name}); it != g_cache.end()) return it->second;
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || !info->makeShared) {
        error = std::string("field type ") + type.name() + " is not a registered record";
        return nullptr;
    }
    const auto& index = indexFor(type, info->name);
    auto f = index.find(name);
    if (f == index.end()) {
        error = "no " + info->name + " asset named \"" + name + "\" in " + (Assets::root() / "data" / info->name).string();
        return nullptr;
    }
    Json doc;
    if (!Assets::readJson(f->second, doc, error)) return nullptr;
    LoadContext ctx(f->second.string());
    std::shared_ptr<void> p = fromJson(type, doc, ctx);
    if (!p) {
        error = ctx.error();
        return nullptr;
    }
    g_cache[{type, name}] = p;
    return p;
}

void DataAssets::clearCache() {
    g_cache.clear();
    g_index.clear();
}

} // namespace rr
