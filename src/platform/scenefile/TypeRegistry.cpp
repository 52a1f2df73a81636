/*
 * Holds descriptions of types and enums and finds them by name or C++ type. A type arrives through
 * addPending as a callback; a later lookup runs it, and the callback calls define and fills in the
 * TypeInfo it gets back. Lookup by type runs that type's callback, lookup by name runs all pending
 * ones, and enums are stored directly without a callback. byType_ owns the descriptions, while
 * byName_ only points at them.
 */
#include "platform/scenefile/TypeRegistry.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace rr {

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const ActionInfo* TypeInfo::findAction(std::string_view n) const {
    for (const auto& a : actions)
        if (a.name == n) return &a;
    return nullptr;
}

void TypeRegistry::addPending(std::type_index type, std::function<void()> describe) {
    pending_[type] = std::move(describe);
}

TypeInfo& TypeRegistry::define(std::string name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo& ref = *info;
    // On a clash the later type takes the name; the earlier one can still be found by its C++
    // type.
    if (byName_.count(name)) log::error("type \"{}\" is registered twice", name);
    byName_[name] = &ref;
    byType_[type] = std::move(info);
    return ref;
}

void TypeRegistry::defineEnum(std::type_index type, EnumInfo info) { enums_[type] = std::move(info); }

void TypeRegistry::ensure(std::type_index type) {
    auto it = pending_.find(type);
    if (it == pending_.end()) return;
    auto describe = std::move(it->second);
    // Erased before the call because describing a type may look up its base, which re-enters
    // ensure and changes pending_.
    pending_.erase(it);
    describe();
}

void TypeRegistry::ensureAll() {
    while (!pending_.empty()) ensure(pending_.begin()->first);
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    // Pending entries are keyed by type, so a name is unknown until its callback has run.
    ensureAll();
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
    ensure(type);
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::componentNames() {
    ensureAll();
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_)
        if (info->isComponent) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace rr
