#pragma once
// Multicast events: handlers run in subscription order. A handler may subscribe or unsubscribe
// handlers (itself included) while the event runs: handlers added during a call first run on
// the next call; handlers removed during a call are not run by it if it has not reached them.
// Handlers bound to a component are skipped (and dropped) once the component is destroyed.

#include "platform/core/Component.h"
#include "platform/core/InlineFunction.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace rr {

template <class... Args>
class Event {
public:
    using Token = std::uint32_t;
    // Handlers are kept inline (see InlineFunction): each call copies the handler it runs, and
    // a bound operation (a component pointer and a member pointer) is too large for
    // std::function to copy without allocating.
    using Handler = InlineFunction<void(Args...), 48>;

    // Subscribes a free handler; returns a token for unsubscribe().
    Token subscribe(Handler fn) { return push(std::move(fn), nullptr, {}); }

    // Subscribes a component's operation; remove() with the same pair unsubscribes it.
    template <class T>
    Token add(T* owner, void (T::*method)(Args...)) {
        Key key;
        std::memcpy(key.bytes, &method, sizeof(method));
        return push([owner, method](Args... args) { (owner->*method)(args...); }, owner, key);
    }
    template <class T>
    void remove(T* owner, void (T::*method)(Args...)) {
        Key key;
        std::memcpy(key.bytes, &method, sizeof(method));
        for (auto& h : handlers_)
            if (h.live && h.ownerRaw == owner && h.key == key) {
                h.live = false;
                dirty_ = true;
                break;
            }
        compactIfIdle();
    }
    void unsubscribe(Token token) {
        for (auto& h : handlers_)
            if (h.live && h.token == token) {
                h.live = false;
                dirty_ = true;
                break;
            }
        compactIfIdle();
    }
    void clear() {
        for (auto& h : handlers_) h.live = false;
        dirty_ = true;
        compactIfIdle();
    }

    void invoke(Args... args) {
        ++depth_;
        const std::size_t n = handlers_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!handlers_[i].live) continue;
            if (handlers_[i].bound && !handlers_[i].owner) {
                handlers_[i].live = false;
                dirty_ = true;
                continue;
            }
            // Copy: the handler may grow the list, moving the entries.
            auto fn = handlers_[i].fn;
            fn(args...);
        }
        --depth_;
        compactIfIdle();
    }
    void operator()(Args... args) { invoke(args...); }

    // Room for `n` handlers, so that subscribing that many takes no new memory.
    void reserve(std::size_t n) { handlers_.reserve(n); }

    std::size_t count() const {
        std::size_t c = 0;
        for (const auto& h : handlers_)
            if (h.live && (!h.bound || h.owner)) ++c;
        return c;
    }
    bool empty() const { return count() == 0; }

private:
    struct Key {
        alignas(8) unsigned char bytes[16] = {};
        bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    struct Entry {
        Handler fn;
        Ref<Component> owner;
        const void* ownerRaw = nullptr;
        Key key;
        Token token = 0;
        bool bound = false;
        bool live = true;
    };
    template <class T>
    Token push(Handler fn, T* owner, Key key) {
        Entry h;
        h.fn = std::move(fn);
        if constexpr (std::is_base_of_v<Component, T>) {
            if (owner) {
                h.owner = Ref<Component>(owner);
                h.bound = true;
            }
        }
        h.ownerRaw = owner;
        h.key = key;
        h.token = ++nextToken_;
        handlers_.push_back(std::move(h));
        return h.token;
    }
    Token push(Handler fn, std::nullptr_t, Key key) {
        return push<Component>(std::move(fn), static_cast<Component*>(nullptr), key);
    }
    void compactIfIdle() {
        if (depth_ != 0 || !dirty_) return;
        std::erase_if(handlers_, [](const Entry& h) { return !h.live; });
        dirty_ = false;
    }

    std::vector<Entry> handlers_;
    Token nextToken_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace rr
