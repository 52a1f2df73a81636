#pragma once
// The registry of component types, plain records and enums that scene files can name. Each
// type declares its fields (and the operations scene events may call) once, next to its code:
//
//   RR_REGISTER_COMPONENT(FadeManager, t) {
//       t.field("fadeDuration", &FadeManager::fadeDuration);
//       t.field("fadecolor", &FadeManager::fadecolor);
//       t.action("FadeDown", &FadeManager::FadeDown);   // void (int)
//   }
//   RR_REGISTER_RECORD(WaypointInfo, t) { t.field("point", &WaypointInfo::point); }
//   RR_REGISTER_ENUM(GunType, {{"Crossbow", 0}, {"Nerf", 1}, {"Other", 2}});
//
// Registration runs lazily on first use, so the order of static initialisers does not matter.

#include "platform/scenefile/Codec.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace rr {

class Component;

// The argument of an operation called from a scene event.
enum class ActionArg { None, Int, Float, Bool, String, Object };
using ActionValue = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

struct FieldInfo {
    std::string name;
    std::function<bool(void* object, const Json& value, LoadContext& ctx)> read;
};

struct ActionInfo {
    std::string name;
    ActionArg arg = ActionArg::None;
    std::function<void(void* object, const ActionValue& value)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    bool isComponent = false;
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    // Components only: builds a new instance and reports its hook bits.
    std::function<std::unique_ptr<Component>()> create;
    std::uint32_t hookMask = 0;
    // For records: a fresh default value, to reset before reading, and a new shared instance
    // (data assets).
    std::function<void(void*)> resetRecord;
    std::function<std::shared_ptr<void>()> makeShared;
    // Upcast from this type to Component (components) for actions and references.
    std::function<void*(Component*)> fromComponent;

    const FieldInfo* findField(std::string_view n) const;
    const ActionInfo* findAction(std::string_view n) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    const TypeInfo* find(std::string_view name);
    const TypeInfo* find(std::type_index type);
    const EnumInfo* findEnum(std::type_index type);
    // Every registered component type name (for tools and docs).
    std::vector<std::string> componentNames();

    // Used by the registration macros.
    void addPending(std::type_index type, std::function<void()> describe);
    TypeInfo& define(std::string name, std::type_index type);
    void defineEnum(std::type_index type, EnumInfo info);

private:
    void ensure(std::type_index type);
    void ensureAll();
    std::unordered_map<std::type_index, std::function<void()>> pending_;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // `member` may belong to T or to one of its bases.
    template <class M, class C>
    TypeBuilder& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, [member](void* obj, const Json& j, LoadContext& ctx) {
                                    return FieldCodec<M>::read(static_cast<T*>(obj)->*member, j, ctx);
                                }});
        return *this;
    }
    // A whole-number field that must lie in [min, max] (sizes and counts a file could otherwise
    // set to anything, such as how many copies a pool makes).
    template <class C>
    TypeBuilder& field(const char* name, int C::*member, int min, int max) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, [member, min, max](void* obj, const Json& j, LoadContext& ctx) {
                                    int v = 0;
                                    if (!FieldCodec<int>::read(v, j, ctx)) return false;
                                    if (v < min || v > max)
                                        return ctx.fail("expected " + std::to_string(min) + ".." + std::to_string(max) +
                                                        ", got " + std::to_string(v));
                                    static_cast<T*>(obj)->*member = v;
                                    return true;
                                }});
        return *this;
    }
    // A field written through a setter (for properties).
    template <class V>
    TypeBuilder& property(const char* name, void (T::*setter)(V)) {
        using Plain = std::remove_cvref_t<V>;
        info_.fields.push_back({name, [setter](void* obj, const Json& j, LoadContext& ctx) {
                                    Plain v{};
                                    if (!FieldCodec<Plain>::read(v, j, ctx)) return false;
                                    (static_cast<T*>(obj)->*setter)(v);
                                    return true;
                                }});
        return *this;
    }
    // Inherits the fields and actions of a registered base type.
    template <class Base>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<Base, T>);
        const TypeInfo* b = TypeRegistry::instance().find(std::type_index(typeid(Base)));
        if (!b) return *this;
        for (const FieldInfo& f : b->fields) {
            auto read = f.read;
            info_.fields.push_back({f.name, [read](void* obj, const Json& j, LoadContext& ctx) {
                                        return read(static_cast<Base*>(static_cast<T*>(obj)), j, ctx);
                                    }});
        }
        for (const ActionInfo& a : b->actions) {
            auto call = a.call;
            info_.actions.push_back({a.name, a.arg, [call](void* obj, const ActionValue& v) {
                                         call(static_cast<Base*>(static_cast<T*>(obj)), v);
                                     }});
        }
        return *this;
    }

    TypeBuilder& action(const char* name, void (T::*m)()) {
        info_.actions.push_back({name, ActionArg::None, [m](void* o, const ActionValue&) { (static_cast<T*>(o)->*m)(); }});
        return *this;
    }
    TypeBuilder& action(const char* name, void (T::*m)(int)) {
        info_.actions.push_back({name, ActionArg::Int, [m](void* o, const ActionValue& v) {
                                     (static_cast<T*>(o)->*m)(std::get<int>(v));
                                 }});
        return *this;
    }
    TypeBuilder& action(const char* name, void (T::*m)(float)) {
        info_.actions.push_back({name, ActionArg::Float, [m](void* o, const ActionValue& v) {
                                     (static_cast<T*>(o)->*m)(std::get<float>(v));
                                 }});
        return *this;
    }
    TypeBuilder& action(const char* name, void (T::*m)(bool)) {
        info_.actions.push_back({name, ActionArg::Bool, [m](void* o, const ActionValue& v) {
                                     (static_cast<T*>(o)->*m)(std::get<bool>(v));
                                 }});
        return *this;
    }
    TypeBuilder& action(const char* name, void (T::*m)(const std::string&)) {
        info_.actions.push_back({name, ActionArg::String, [m](void* o, const ActionValue& v) {
                                     (static_cast<T*>(o)->*m)(std::get<std::string>(v));
                                 }});
        return *this;
    }
    TypeBuilder& action(const char* name, void (T::*m)(GameObject*)) {
        info_.actions.push_back({name, ActionArg::Object, [m](void* o, const ActionValue& v) {
                                     (static_cast<T*>(o)->*m)(dynamic_cast<GameObject*>(std::get<Ref<Object>>(v).get()));
                                 }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
bool registerComponentType(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeRegistry::instance().addPending(std::type_index(typeid(T)), [name, describe] {
        TypeInfo& info = TypeRegistry::instance().define(name, std::type_index(typeid(T)));
        info.isComponent = true;
        if constexpr (std::is_abstract_v<T>) {
            info.create = nullptr;
        } else {
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        info.hookMask = hookMaskOf<T>();
        info.fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        TypeBuilder<T> b(info);
        describe(b);
    });
    return true;
}

template <class T>
bool registerRecordType(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeRegistry::instance().addPending(std::type_index(typeid(T)), [name, describe] {
        TypeInfo& info = TypeRegistry::instance().define(name, std::type_index(typeid(T)));
        if constexpr (std::is_copy_assignable_v<T>) info.resetRecord = [](void* p) { *static_cast<T*>(p) = T{}; };
        info.makeShared = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        TypeBuilder<T> b(info);
        describe(b);
    });
    return true;
}

template <class E>
bool registerEnumType(const char* name, std::vector<std::pair<std::string, long long>> values) {
    TypeRegistry::instance().defineEnum(std::type_index(typeid(E)), EnumInfo{name, std::move(values)});
    return true;
}

#define RR_CONCAT_INNER(a, b) a##b
#define RR_CONCAT(a, b) RR_CONCAT_INNER(a, b)

// Declares a component type's fields and actions; the body follows the macro.
#define RR_REGISTER_COMPONENT(Type, builder)                                                            \
    static void RR_CONCAT(rrDescribe_, __LINE__)(::rr::TypeBuilder<Type> & builder);                   \
    [[maybe_unused]] static const bool RR_CONCAT(rrRegistered_, __LINE__) =                             \
        ::rr::registerComponentType<Type>(#Type, &RR_CONCAT(rrDescribe_, __LINE__));                    \
    static void RR_CONCAT(rrDescribe_, __LINE__)(::rr::TypeBuilder<Type> & builder)

// The same for a component whose scene-file name differs from its C++ name.
#define RR_REGISTER_COMPONENT_AS(Type, Name, builder)                                                   \
    static void RR_CONCAT(rrDescribe_, __LINE__)(::rr::TypeBuilder<Type> & builder);                   \
    [[maybe_unused]] static const bool RR_CONCAT(rrRegistered_, __LINE__) =                             \
        ::rr::registerComponentType<Type>(Name, &RR_CONCAT(rrDescribe_, __LINE__));                     \
    static void RR_CONCAT(rrDescribe_, __LINE__)(::rr::TypeBuilder<Type> & builder)

#define RR_REGISTER_RECORD(Type, builder)                                                               \
    static void RR_CONCAT(rrDescribe_, __LINE__)(::rr::TypeBuilder<Type> & builder);                   \
    [[maybe_unused]] static const bool RR_CONCAT(rrRegistered_, __LINE__) =                             \
        ::rr::registerRecordType<Type>(#Type, &RR_CONCAT(rrDescribe_, __LINE__));                       \
    static void RR_CONCAT(rrDescribe_, __LINE__)(::rr::TypeBuilder<Type> & builder)

#define RR_REGISTER_ENUM(Type, ...)                                        \
    [[maybe_unused]] static const bool RR_CONCAT(rrEnum_, __LINE__) =      \
        ::rr::registerEnumType<Type>(#Type, std::vector<std::pair<std::string, long long>> __VA_ARGS__)

} // namespace rr
