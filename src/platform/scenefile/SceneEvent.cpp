/*
 * Reads a scene event's calls from JSON and runs them. Reading checks each call against the type
 * registry and stores its action and argument at once, while targets and object arguments are
 * filled in by fixups when the load context resolves its references. An event raised before that
 * finds empty targets and skips those calls. Running works on a copy of the list, looks each
 * action up again by the target's actual type, and calls the code listeners last.
 */
#include "platform/scenefile/SceneEvent.h"

#include "platform/core/GameObject.h"

#include <nlohmann/json.hpp>

namespace rr {

void SceneEvent::invoke() {
    // Copy: a call may rewrite this event (level data can chain events). The outermost run
    // copies over its kept copy (strings reuse their storage); a nested run makes its own.
    std::vector<Call> nested;
    std::vector<Call>* snapshot = &running_;
    if (depth_ == 0) {
        running_.resize(calls.size());
        std::copy(calls.begin(), calls.end(), running_.begin());
    } else {
        nested = calls;
        snapshot = &nested;
    }
    // The count covers only the authored calls. If call 0 raises this event again, the inner run
    // sees depth 1 and leaves the list being walked here alone. A listener raising it after the
    // outermost run's calls finds depth 0 and can reuse the kept copy, which nobody is walking any
    // more.
    ++depth_;
    runCalls(*snapshot);
    --depth_;
    listeners_.invoke();
}

void SceneEvent::runCalls(const std::vector<Call>& snapshot) {
    for (const Call& c : snapshot) {
        Object* target = c.target.get();
        // Checked just before each call, so a target destroyed by an earlier call in the same run
        // is skipped and the rest still run.
        if (!target) continue;
        if (c.setActive) {
            // The argument must hold a bool whenever setActive is set, or std::get throws. The
            // reader ensures this; calls built in code must do the same.
            if (auto* go = dynamic_cast<GameObject*>(target)) go->setActive(std::get<bool>(c.arg));
            continue;
        }
        auto* comp = dynamic_cast<Component*>(target);
        if (!comp || !c.action) continue;
        const TypeInfo* info = TypeRegistry::instance().find(std::type_index(typeid(*comp)));
        // The action belongs to the type it was resolved on, which may be a base: resolve again
        // through the most derived registered type so the upcast is right.
        void* self = nullptr;
        if (info && info->fromComponent) self = info->fromComponent(comp);
        if (!self) continue;
        // Looked up by name on the same type that produced self, so the pointer and the action
        // agree on the class.
        const ActionInfo* a = info->findAction(c.action->name);
        if (a) a->call(self, c.arg);
    }
}

bool FieldCodec<SceneEvent>::read(SceneEvent& out, const Json& j, LoadContext& ctx) {
    out.calls.clear();
    if (j.is_null()) return true;
    if (!j.is_array()) return ctx.fail("expected a list of calls");
    // Sized once, up front: the fixups below keep pointers to these elements, so the list must not
    // grow or be replaced until the references are resolved.
    out.calls.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto g = ctx.at(i);
        const Json& c = j[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("call") || !c["call"].is_string())
            return ctx.fail("a call needs \"target\" and \"call\"");
        std::string targetRef;
        {
            auto gt = ctx.at("target");
            if (!readRefText(c["target"], ctx, targetRef)) return false;
            if (targetRef.empty()) return ctx.fail("a call needs a target");
        }
        const std::string callName = c["call"].get<std::string>();
        std::string componentName;
        if (c.contains("component")) {
            if (!c["component"].is_string()) return ctx.fail("\"component\" must be a type name");
            componentName = c["component"].get<std::string>();
        }
        SceneEvent::Call* dst = &out.calls[i];
        // A missing argument becomes null, which the typed checks below reject with a message,
        // while an object argument takes it as no object.
        const Json arg = c.contains("arg") ? c["arg"] : Json();

        if (componentName.empty()) {
            if (callName != "SetActive") return ctx.fail("calls on an object itself support only SetActive; name a component");
            if (!arg.is_boolean()) return ctx.fail("SetActive needs a true or false \"arg\"");
            dst->setActive = true;
            dst->arg = arg.get<bool>();
            ctx.addFixup(targetRef, [dst](GameObject* go, std::string&) {
                dst->target.reset(go);
                return true;
            });
            continue;
        }

        const TypeInfo* info = TypeRegistry::instance().find(componentName);
        if (!info || !info->isComponent) return ctx.fail("unknown component type \"" + componentName + "\"");
        const ActionInfo* action = info->findAction(callName);
        if (!action) return ctx.fail(componentName + " has no operation \"" + callName + "\" callable from scene events");
        dst->action = action;
        auto ga = ctx.at("arg");
        switch (action->arg) {
        case ActionArg::None: dst->arg = std::monostate{}; break;
        case ActionArg::Int:
            // Tests how the number is written: 3 passes, 3.0 and true do not. The float case
            // accepts both 3 and 3.0.
            if (!arg.is_number_integer()) return ctx.fail(callName + " needs a whole-number \"arg\"");
            dst->arg = arg.get<int>();
            break;
        case ActionArg::Float:
            if (!arg.is_number()) return ctx.fail(callName + " needs a number \"arg\"");
            dst->arg = arg.get<float>();
            break;
        case ActionArg::Bool:
            if (!arg.is_boolean()) return ctx.fail(callName + " needs a true or false \"arg\"");
            dst->arg = arg.get<bool>();
            break;
        case ActionArg::String:
            if (!arg.is_string()) return ctx.fail(callName + " needs a string \"arg\"");
            dst->arg = arg.get<std::string>();
            break;
        case ActionArg::Object: {
            std::string argRef;
            if (!readRefText(arg, ctx, argRef)) return false;
            dst->arg = Ref<Object>();
            if (!argRef.empty())
                ctx.addFixup(argRef, [dst](GameObject* go, std::string&) {
                    dst->arg = Ref<Object>(go);
                    return true;
                });
            break;
        }
        }
        ctx.addFixup(targetRef, [dst, info, componentName](GameObject* go, std::string& err) {
            for (const auto& comp : go->components()) {
                // The conversion doubles as the type test, so the first component that converts
                // becomes the target.
                if (info->fromComponent(comp.get())) {
                    dst->target.reset(comp.get());
                    return true;
                }
            }
            err = "object \"" + go->name + "\" has no " + componentName;
            return false;
        });
    }
    // Targets are still unresolved here. This copy only provides the storage, since the outermost
    // run copies every call again.
    out.running_ = out.calls;
    return true;
}

} // namespace rr
