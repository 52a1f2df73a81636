#pragma once
// An event authored in level data: a list of calls to operations of scene objects' components
// (or SetActive on an object), plus listeners added in code. Scene files write it as
//   [{"target": "#hud", "component": "GX_HUD", "call": "ShowToturial", "arg": true},
//    {"target": "#door", "call": "SetActive", "arg": false}]

#include "platform/core/Event.h"
#include "platform/scenefile/TypeRegistry.h"

#include <functional>
#include <vector>

namespace rr {

class SceneEvent;
template <>
struct FieldCodec<SceneEvent>;

class SceneEvent {
public:
    struct Call {
        Ref<Object> target; // a component, or a GameObject for the built-in calls
        const ActionInfo* action = nullptr;
        ActionValue arg;
        bool setActive = false; // the built-in GameObject.SetActive
    };

    // Runs the authored calls whose targets still exist, then the code listeners.
    void invoke();
    void operator()() { invoke(); }
    Event<>::Token addListener(std::function<void()> fn) { return listeners_.subscribe(std::move(fn)); }
    void removeListener(Event<>::Token t) { listeners_.unsubscribe(t); }
    void removeAllListeners() { listeners_.clear(); }
    // True when anything would run.
    bool isSet() const { return !calls.empty() || !listeners_.empty(); }

    std::vector<Call> calls;

    // Room for `n` code listeners, so that adding them later (a button's handler, added when
    // its hidden panel is first shown) takes no new memory.
    void reserveListeners(std::size_t n) { listeners_.reserve(n); }

private:
    friend struct FieldCodec<SceneEvent>;
    void runCalls(const std::vector<Call>& snapshot);
    // The calls run from this copy: a call may set this event anew, or raise it again. It is
    // filled when the level loads and copied over on every run, so that a tap takes no memory.
    std::vector<Call> running_;
    int depth_ = 0; // runs in progress (a call raising this event again runs from its own copy)
    Event<> listeners_;
};

template <>
struct FieldCodec<SceneEvent> {
    static bool read(SceneEvent& out, const Json& j, LoadContext& ctx);
};

} // namespace rr
