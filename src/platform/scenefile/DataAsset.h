#pragma once
// Data assets: plain records shared by many components (an enemy kind, a sound table), stored
// as JSON files in assets/data/<RecordType>/<name>.json and named by file name in scene files.
// A field may also hold its record inline as a JSON object.
//
//   Asset<EnemyData> enemyData;   // scene file: "enemyData": "Skeleton"

#include "platform/scenefile/Codec.h"

#include <memory>
#include <string>
#include <typeindex>

namespace rr {

template <class T>
class Asset {
public:
    Asset() = default;
    explicit Asset(std::shared_ptr<T> p, std::string name = {}) : ptr_(std::move(p)), name_(std::move(name)) {}
    T* get() const { return ptr_.get(); }
    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return static_cast<bool>(ptr_); }
    const std::string& name() const { return name_; }
    bool operator==(const Asset& o) const { return ptr_ == o.ptr_; }

private:
    std::shared_ptr<T> ptr_;
    std::string name_;
};

class DataAssets {
public:
    // The asset of a registered record type by name (loaded once, then shared), or nullptr with
    // `error` set. Names are looked up in the folder's index only.
    static std::shared_ptr<void> load(std::type_index type, const std::string& name, std::string& error);
    // A record read from an inline JSON object.
    static std::shared_ptr<void> fromJson(std::type_index type, const Json& j, LoadContext& ctx);
    // Forgets the assets read and the folder index (a new Runtime does this).
    static void clearCache();
};

template <class T>
struct FieldCodec<Asset<T>> {
    static bool read(Asset<T>& out, const Json& j, LoadContext& ctx) {
        out = Asset<T>();
        if (json::isNull(j)) return true;
        if (json::isObject(j)) {
            auto p = DataAssets::fromJson(std::type_index(typeid(T)), j, ctx);
            if (!p) return false;
            out = Asset<T>(std::static_pointer_cast<T>(p));
            return true;
        }
        if (!json::isString(j)) return ctx.fail("expected a data asset name or an inline object, got " + json::describe(j));
        const std::string name = json::asString(j);
        if (name.empty()) return true;
        std::string error;
        auto p = DataAssets::load(std::type_index(typeid(T)), name, error);
        if (!p) return ctx.fail(error);
        out = Asset<T>(std::static_pointer_cast<T>(p), name);
        return true;
    }
};

} // namespace rr
