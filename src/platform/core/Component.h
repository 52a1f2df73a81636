#pragma once
// Base class of every behaviour. A component lives on one scene object; the runtime calls its
// hooks (see the table in docs/architecture.md for the order). A hook that a component type does
// not override costs nothing: the runtime only lists components under the hooks they override,
// which addComponent<T>() works out at compile time.

#include "platform/core/Object.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace rr {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Sequence;

// Hooks a component type overrides, as bits.
enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookTriggerEnter = 1u << 3,
    kHookTriggerExit = 1u << 4,
    kHookCollisionEnter = 1u << 5,
    kHookApplicationQuit = 1u << 6,
};

// Handle of a running timed sequence; 0 is "none".
struct SequenceHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // The component's own enabled flag. Disabling stops its hooks but not its timed sequences
    // or repeated invocations.
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled and its scene object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- Lifecycle hooks -------------------------------------------------------------------
    // Created: the first time the scene object is active (at once for active objects).
    virtual void awake() {}
    // Enabled: after awake, and whenever the component or its object becomes active again.
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Level start: before the first frame (or physics step) in which the component is active
    // and enabled.
    virtual void start() {}
    // Every frame, with Time::deltaTime() the scaled frame time.
    virtual void update() {}
    // Every physics step (0.02 s of scaled time), before the physics world steps.
    virtual void fixedUpdate() {}
    // Every frame, after all update() calls, sequences and tweens.
    virtual void lateUpdate() {}
    // After a physics step, for each trigger pair that began or ended, on both objects.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    // After a physics step, for each pair of colliders that started touching, on both objects.
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onApplicationQuit() {}
    virtual void onDestroy() {}

    // --- Timed sequences -------------------------------------------------------------------
    // Runs `sequence` at once up to its first wait; it is then resumed by the runtime until it
    // ends, is stopped, or the scene object is deactivated or destroyed.
    SequenceHandle startSequence(Sequence&& sequence);
    void stopSequence(SequenceHandle handle);
    void stopAllSequences();

    // --- Delayed and repeated invocation -----------------------------------------------------
    // Calls `method` on this component after `delay` scaled seconds.
    template <class T>
    void invoke(void (T::*method)(), float delay) {
        scheduleInvoke(makeInvokeKey(method), &invokeThunk<T>, delay, -1.0f);
    }
    // Calls `method` after `delay` seconds and then every `rate` seconds.
    template <class T>
    void invokeRepeating(void (T::*method)(), float delay, float rate) {
        scheduleInvoke(makeInvokeKey(method), &invokeThunk<T>, delay, rate);
    }
    template <class T>
    void cancelInvoke(void (T::*method)()) {
        cancelInvokeKey(makeInvokeKey(method));
    }
    // Cancels every pending invocation of this component.
    void cancelInvoke();
    template <class T>
    bool isInvoking(void (T::*method)()) const {
        return isInvokingKey(makeInvokeKey(method));
    }

    // Compares tags on the component's scene object.
    bool compareTag(std::string_view tag) const;

    // Hooks this component's type overrides (HookBits).
    std::uint32_t hookMask() const { return hookMask_; }

    // An opaque copy of a member function pointer, comparable by bytes.
    struct InvokeKey {
        alignas(8) unsigned char bytes[16] = {};
        bool operator==(const InvokeKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    using InvokeThunk = void (*)(Component*, const InvokeKey&);

private:
    friend class GameObject;
    friend class Runtime;
    friend class SequenceScheduler;

    template <class T>
    static InvokeKey makeInvokeKey(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(InvokeKey::bytes));
        InvokeKey k;
        std::memcpy(k.bytes, &method, sizeof(method));
        return k;
    }
    template <class T>
    static void invokeThunk(Component* c, const InvokeKey& key) {
        void (T::*method)();
        std::memcpy(&method, key.bytes, sizeof(method));
        (static_cast<T*>(c)->*method)();
    }
    void scheduleInvoke(const InvokeKey& key, InvokeThunk thunk, float delay, float rate);
    void cancelInvokeKey(const InvokeKey& key);
    bool isInvokingKey(const InvokeKey& key) const;

    GameObject* gameObject_ = nullptr;
    std::uint32_t hookMask_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool hooksRegistered_ = false;  // currently in the runtime's per-hook lists
    int hookSlot_[3] = {-1, -1, -1}; // index in the update, fixed-update and late-update lists
    std::uint32_t sequenceCount_ = 0;
    std::uint32_t invokeCount_ = 0;
};

// Computes the hook bits of T at compile time: a hook counts as overridden when T's member of
// that name is no longer the one declared by Component.
template <class T>
constexpr std::uint32_t hookMaskOf() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>) m |= kHookTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>) m |= kHookTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Collision&)>)
        m |= kHookCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::onApplicationQuit), void (Component::*)()>) m |= kHookApplicationQuit;
    return m;
}

} // namespace rr
