#include "platform/core/Object.h"

namespace rr {

namespace detail {
std::vector<HandleSlot> g_handleSlots;
namespace {
std::vector<std::uint32_t> g_freeSlots;
}
} // namespace detail

Object::Object() {
    using namespace detail;
    if (!g_freeSlots.empty()) {
        handleIndex_ = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else {
        handleIndex_ = static_cast<std::uint32_t>(g_handleSlots.size());
        g_handleSlots.push_back({});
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
}

} // namespace rr
