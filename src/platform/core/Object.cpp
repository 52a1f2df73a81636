#include "platform/core/Object.h"

#include <algorithm>
#include <functional>

namespace rr {

namespace detail {
std::vector<HandleSlot> g_handleSlots;
namespace {
// A min-heap of free slot indices: objects made take the lowest, which leaves the free slots
// at the end of the table, where a scene change can drop them.
std::vector<std::uint32_t> g_freeSlots;
// The generation a slot added at the end starts with: past every generation a dropped slot
// handed out, so that a handle to a dropped slot never names the object made in it later.
std::uint32_t g_freshGeneration = 1;

// Exactly `room` slots of storage for `v`, its elements kept.
template <class T>
void keepRoom(std::vector<T>& v, std::size_t room) {
    if (v.capacity() == room) return;
    std::vector<T> kept;
    kept.reserve(room);
    kept.assign(v.begin(), v.end());
    v.swap(kept);
}
} // namespace

void trimHandleSlots() {
    std::size_t used = g_handleSlots.size();
    while (used > 0 && !g_handleSlots[used - 1].object) --used;
    for (std::size_t i = used; i < g_handleSlots.size(); ++i)
        g_freshGeneration = std::max(g_freshGeneration, g_handleSlots[i].generation);
    g_handleSlots.resize(used);
    std::erase_if(g_freeSlots, [used](std::uint32_t slot) { return slot >= used; });
    std::make_heap(g_freeSlots.begin(), g_freeSlots.end(), std::greater<>());
    const std::size_t room = std::max<std::size_t>(used + used / 2, 64);
    if (g_handleSlots.capacity() > room) {
        keepRoom(g_handleSlots, room);
        keepRoom(g_freeSlots, room);
    }
}

std::size_t handleSlotCount() { return g_handleSlots.size(); }
std::size_t handleSlotRoom() { return g_handleSlots.capacity(); }
} // namespace detail

Object::Object() {
    using namespace detail;
    if (!g_freeSlots.empty()) {
        std::pop_heap(g_freeSlots.begin(), g_freeSlots.end(), std::greater<>());
        handleIndex_ = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else {
        handleIndex_ = static_cast<std::uint32_t>(g_handleSlots.size());
        g_handleSlots.push_back({nullptr, g_freshGeneration});
        // Every slot may come free at once: the free list is given room for all of them now,
        // so that destroying an object never allocates.
        if (g_freeSlots.capacity() < g_handleSlots.capacity()) g_freeSlots.reserve(g_handleSlots.capacity());
    }
    HandleSlot& s = g_handleSlots[handleIndex_];
    s.object = this;
    handleGeneration_ = s.generation;
}

Object::~Object() {
    using namespace detail;
    HandleSlot& s = g_handleSlots[handleIndex_];
    s.object = nullptr;
    // Generation 0 is reserved for "never set", so skip it on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    g_freeSlots.push_back(handleIndex_);
    std::push_heap(g_freeSlots.begin(), g_freeSlots.end(), std::greater<>());
}

} // namespace rr
