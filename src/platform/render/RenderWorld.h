#pragma once
// The enabled renderers, cameras, lights and particle systems, kept as lists so the renderer
// (and Camera::main()) never walks the object tree. Components add themselves when enabled and
// leave when disabled or destroyed.

#include "platform/core/Runtime.h"

#include <algorithm>
#include <vector>

namespace rr {

class MeshRenderer;
class Camera;
class ChainLinkRenderer;
class Light;
class ParticleSystem;

// A list with O(1) removal; each member remembers its slot.
template <class T>
class SlotList {
public:
    // Kinds whose members are switched on and off in play (effects, sounds, animations) count
    // them as they are made and gone: the list keeps room for every member that exists, so
    // that switching one on never grows it. Members are made as a level loads.
    void expect() {
        ++expected_;
        if (expected_ <= items_.capacity()) return;
        const std::size_t room = std::max<std::size_t>({expected_, 2 * items_.capacity(), kFirstRoom});
        items_.reserve(room);
        slots_.reserve(room);
    }
    void forget() {
        if (expected_ > 0) --expected_;
    }
    std::size_t room() const { return items_.capacity(); }

    void add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    void remove(int& slot) {
        if (slot < 0) return;
        const auto i = static_cast<std::size_t>(slot);
        items_[i] = items_.back();
        slots_[i] = slots_.back();
        *slots_[i] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    static constexpr std::size_t kFirstRoom = 16;
    std::vector<T*> items_;
    std::vector<int*> slots_;
    std::size_t expected_ = 0; // members that exist, switched on or not
};

class RenderWorld final : public RuntimeSystem {
public:
    static RenderWorld& get() { return Runtime::get().system<RenderWorld>(); }
    // Null when no runtime exists (components torn down after it).
    static RenderWorld* find() { return Runtime::exists() ? &get() : nullptr; }

    SlotList<MeshRenderer> renderers;
    SlotList<Camera> cameras;
    SlotList<Light> lights;
    SlotList<ParticleSystem> particles;
    SlotList<ChainLinkRenderer> chains;
};

} // namespace rr
