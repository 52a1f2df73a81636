#pragma once
// Counts heap allocations made by the process, so --bench can report allocations per frame in
// steady play. The game binary replaces the global operator new and, on glibc builds without a
// sanitizer, malloc and its family too (calloc, realloc, the aligned forms): libraries such as
// Bullet allocate through malloc, and a frame that only counted operator new would look cleaner
// than it is. Where malloc cannot be replaced (the browser build, sanitizer builds) only operator
// new is counted; mallocCounted() says which.
//
// The trace (--alloc-trace) records a call stack for each allocation made while a frame is open,
// keeps those of the frames that are committed, and prints the sites that allocated most.

#include <cstdint>
#include <cstdio>

namespace rr {

std::uint64_t heapAllocationCount();
// Whether malloc and its family are counted as well as operator new.
bool mallocCounted();

namespace AllocationTrace {
// Whether stacks can be recorded in this build (glibc's backtrace, counted malloc).
bool available();
// Starts recording (once, before the first frame). Loads the unwinder up front, since its
// first use allocates.
void enable();
bool enabled();
// Allocations between begin() and commit() are kept; between begin() and discard() forgotten
// (a warm-up frame, a frame that loaded a scene).
void beginFrame();
void commitFrame();
void discardFrame();
// The sites that allocated in committed frames, most first (all of them if sites < 0), each
// with its count and its call stack up to the frame's tick.
void print(std::FILE* out, int sites = -1);
} // namespace AllocationTrace

} // namespace rr
