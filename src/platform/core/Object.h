#pragma once
// Base of everything a handle can point at (scene objects and components), the handle table,
// and Ref<T>: a reference that reads as missing once its target is destroyed.
//
// A handle is a slot index plus the slot's generation at the time the handle was taken. When an
// object is destroyed its slot's generation moves on, so every Ref taken earlier reads as empty.
// The game tests references before use everywhere; this makes that test meaningful and cheap.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace rr {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t handleIndex() const { return handleIndex_; }
    std::uint32_t handleGeneration() const { return handleGeneration_; }
    // False once destruction has begun (the object may still be inside its destroy hooks).
    bool alive() const { return !destroying_; }

protected:
    friend class Runtime;
    friend class Scene;
    bool destroying_ = false;

private:
    std::uint32_t handleIndex_;
    std::uint32_t handleGeneration_;
};

namespace detail {
struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// The process-wide slot table. Slots are reused, the lowest free one first, so that the live
// objects gather at the start of the table; generations make stale handles fail.
extern std::vector<HandleSlot> g_handleSlots;
// After a scene change: drops the free slots at the end of the table and keeps room for the
// slots in use and half as many again (what play makes), so that the table follows the levels
// loaded last instead of the most objects the run ever had at once. A level built while the one
// before it is alive may sit above it in the table; the next change brings it down again. A
// slot made again later starts past every generation handed out for it.
void trimHandleSlots();
// Slots in the table and those it has room for (tests).
std::size_t handleSlotCount();
std::size_t handleSlotRoom();
inline Object* resolveHandle(std::uint32_t index, std::uint32_t generation) {
    if (index >= g_handleSlots.size()) return nullptr;
    const HandleSlot& s = g_handleSlots[index];
    return s.generation == generation ? s.object : nullptr;
}
} // namespace detail

// A weak, typed reference to a scene object or component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(static_cast<T*>(other.get()));
    }

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(detail::resolveHandle(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isSet() const { return get() != nullptr; }

    void reset(T* target = nullptr) {
        if (target) {
            const Object* o = target;
            index_ = o->handleIndex();
            generation_ = o->handleGeneration();
        } else {
            index_ = 0;
            generation_ = 0;
        }
    }

    // Two refs are equal when they name the same live target (both missing counts as equal).
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace rr
