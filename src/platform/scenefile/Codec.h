#pragma once
// How a field's value is read from scene JSON. FieldCodec<T>::read is specialised per type;
// the primary template handles enums (by registered name or number) and registered plain
// records (as JSON objects). Modules specialise it for their own field types (layer masks,
// audio clips, materials, ...). Readers return false after calling ctx.fail().

#include "platform/core/Math.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/scenefile/LoadContext.h"

#include <array>
#include <charconv>
#include <map>
#include <string>
#include <typeindex>
#include <type_traits>
#include <vector>

namespace rr {

// JSON access for codecs, so headers need only the forward declaration of the JSON type.
namespace json {
bool isNull(const Json& j);
bool isArray(const Json& j);
bool isObject(const Json& j);
bool isString(const Json& j);
bool isNumber(const Json& j);
std::size_t size(const Json& j);
const Json& at(const Json& j, std::size_t i);
// Object members, in file order.
std::vector<std::pair<std::string, const Json*>> members(const Json& j);
const Json* find(const Json& j, std::string_view key);
std::string asString(const Json& j);
std::string describe(const Json& j); // short text of a value for error messages
// The line (from 1) in JSON `text` of the value at `path` ("/objects/3/name"), or of the
// deepest part of the path the text holds.
std::size_t lineOfPath(std::string_view text, std::string_view path);
// A JSON number that is a whole number within the range of int (not a bool, not 1e300, not 3e9).
bool toInt(const Json& j, int& out);
} // namespace json

// Reads a registered enum by name or by number (in the registry).
bool readEnumValue(std::type_index type, const Json& j, LoadContext& ctx, long long& out);
// Reads a registered record's fields from a JSON object into `object`.
bool readRecord(std::type_index type, void* object, const Json& j, LoadContext& ctx);
// Resolves a component reference for a Ref<T> field: T's component on the target object.
using ComponentCast = Object* (*)(GameObject*);

template <class T, class Enable = void>
struct FieldCodec {
    static bool read(T& out, const Json& j, LoadContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            long long v = 0;
            if (!readEnumValue(std::type_index(typeid(T)), j, ctx, v)) return false;
            out = static_cast<T>(v);
            return true;
        } else {
            return readRecord(std::type_index(typeid(T)), &out, j, ctx);
        }
    }
};

#define RR_DECLARE_CODEC(Type)                                        \
    template <>                                                       \
    struct FieldCodec<Type> {                                         \
        static bool read(Type& out, const Json& j, LoadContext& ctx); \
    }
RR_DECLARE_CODEC(bool);
RR_DECLARE_CODEC(int);
RR_DECLARE_CODEC(unsigned);
RR_DECLARE_CODEC(std::uint16_t);
RR_DECLARE_CODEC(float);
RR_DECLARE_CODEC(double);
RR_DECLARE_CODEC(std::string);
RR_DECLARE_CODEC(Vec2);
RR_DECLARE_CODEC(Vec3);
RR_DECLARE_CODEC(Vec4);
RR_DECLARE_CODEC(Quat);
RR_DECLARE_CODEC(Color);

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(std::vector<T>& out, const Json& j, LoadContext& ctx) {
        if (!json::isArray(j)) return ctx.fail("expected an array, got " + json::describe(j));
        out.clear();
        out.resize(json::size(j));
        for (std::size_t i = 0; i < out.size(); ++i) {
            auto guard = ctx.at(i);
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                if (!FieldCodec<bool>::read(b, json::at(j, i), ctx)) return false;
                out[i] = b;
            } else {
                if (!FieldCodec<T>::read(out[i], json::at(j, i), ctx)) return false;
            }
        }
        return true;
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static bool read(std::array<T, N>& out, const Json& j, LoadContext& ctx) {
        if (!json::isArray(j)) return ctx.fail("expected an array, got " + json::describe(j));
        if (json::size(j) > N) return ctx.fail("expected at most " + std::to_string(N) + " entries");
        for (std::size_t i = 0; i < json::size(j); ++i) {
            auto guard = ctx.at(i);
            if (!FieldCodec<T>::read(out[i], json::at(j, i), ctx)) return false;
        }
        return true;
    }
};

template <class V>
struct FieldCodec<std::map<int, V>> {
    static bool read(std::map<int, V>& out, const Json& j, LoadContext& ctx) {
        if (!json::isObject(j)) return ctx.fail("expected an object with whole-number keys");
        out.clear();
        for (const auto& [key, value] : json::members(j)) {
            auto guard = ctx.at(key);
            int k = 0;
            const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
            if (ec != std::errc() || end != key.data() + key.size() || key.empty())
                return ctx.fail("key is not a whole number");
            if (!FieldCodec<V>::read(out[k], *value, ctx)) return false;
        }
        return true;
    }
};

// References: "#id" or "#id/child/path"; null or "" for none.
bool readRefText(const Json& j, LoadContext& ctx, std::string& out);

template <class T>
struct FieldCodec<Ref<T>> {
    static bool read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        out.reset();
        std::string text;
        if (!readRefText(j, ctx, text)) return false;
        if (text.empty()) return true;
        Ref<T>* dst = &out;
        ctx.addFixup(text, [dst](GameObject* go, std::string& err) {
            if constexpr (std::is_same_v<T, GameObject>) {
                dst->reset(go);
            } else if constexpr (std::is_same_v<T, Transform>) {
                dst->reset(go->transform());
            } else {
                T* c = go->getComponent<T>();
                if (!c) {
                    err = "object \"" + go->name + "\" has no component of the field's type";
                    return false;
                }
                dst->reset(c);
            }
            return true;
        });
        return true;
    }
};

} // namespace rr
