#pragma once
// Counts heap allocations made by the process (the game binary replaces the global operator new),
// so --bench can report allocations per frame in steady play.

#include <cstdint>

namespace rr {

std::uint64_t heapAllocationCount();

} // namespace rr
