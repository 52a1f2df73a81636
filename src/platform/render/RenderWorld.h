#pragma once
// The enabled renderers, cameras, lights and particle systems, kept as lists so the renderer
// (and Camera::main()) never walks the object tree. Components add themselves when enabled and
// leave when disabled or destroyed.

#include "platform/core/Runtime.h"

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
    // Room for `n` members, so that enabling that many adds none.
    void reserve(std::size_t n) {
        items_.reserve(n);
        slots_.reserve(n);
    }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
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
