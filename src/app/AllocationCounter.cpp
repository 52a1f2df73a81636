#include "app/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define RR_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RR_SANITIZED 1
#endif

// glibc lets a program replace malloc by defining it, and keeps its own under __libc_ names; a
// sanitizer needs the allocator for itself, and the browser's libc is not glibc.
#if defined(__GLIBC__) && !defined(RR_SANITIZED)
#define RR_COUNT_MALLOC 1
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);
}
#endif

namespace {
std::atomic<std::uint64_t> g_allocations{0};

#if RR_COUNT_MALLOC
// The trace: call stacks of the allocations of the open frame are looked up in a fixed table
// (nothing it does may allocate), their slots staged, and added to the counts when the frame is
// committed.
constexpr int kTraceDepth = 24;
constexpr std::size_t kTraceSlots = std::size_t{1} << 15;
constexpr std::size_t kStagedMax = std::size_t{1} << 16;

struct TraceSite {
    std::uint64_t hash = 0;
    std::uint64_t count = 0;
    int depth = 0;
    void* frames[kTraceDepth] = {};
};

TraceSite g_sites[kTraceSlots];
std::uint32_t g_staged[kStagedMax];
std::size_t g_stagedCount = 0;
std::uint64_t g_untraced = 0; // table full or too many in one frame
std::atomic<bool> g_traceOn{false};
bool g_frameOpen = false;
thread_local bool t_inTrace = false;

void recordStack() {
    if (!g_frameOpen || t_inTrace) return;
    t_inTrace = true;
    void* frames[kTraceDepth + 2];
    const int got = backtrace(frames, kTraceDepth + 2);
    // The first two are this function and the allocation function that called it.
    const int skip = std::min(got, 2);
    const int depth = got - skip;
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) hash = (hash ^ reinterpret_cast<std::uintptr_t>(frames[skip + i])) * 1099511628211ull;
    if (hash == 0) hash = 1;
    std::size_t slot = hash & (kTraceSlots - 1);
    bool placed = false;
    for (std::size_t probe = 0; probe < kTraceSlots; ++probe, slot = (slot + 1) & (kTraceSlots - 1)) {
        TraceSite& site = g_sites[slot];
        if (site.hash == hash) {
            placed = true;
            break;
        }
        if (site.hash == 0) {
            site.hash = hash;
            site.depth = depth;
            std::memcpy(site.frames, frames + skip, sizeof(void*) * static_cast<std::size_t>(depth));
            placed = true;
            break;
        }
    }
    if (placed && g_stagedCount < kStagedMax)
        g_staged[g_stagedCount++] = static_cast<std::uint32_t>(slot);
    else
        ++g_untraced;
    t_inTrace = false;
}

inline void countOne() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_traceOn.load(std::memory_order_relaxed)) recordStack();
}
#else
inline void countOne() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
#endif

void* allocate(std::size_t size) {
#if !RR_COUNT_MALLOC
    countOne(); // otherwise malloc counts it
#endif
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
#if !RR_COUNT_MALLOC
    countOne();
#endif
    const std::size_t a = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}
} // namespace

#if RR_COUNT_MALLOC
extern "C" {
void* malloc(std::size_t size) {
    countOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    countOne();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    // Shrinking or freeing through realloc makes nothing new, growing may; count every call that
    // asks for memory, as a growing buffer is what steady play must not have.
    if (size != 0) countOne();
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t size) {
    countOne();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    countOne();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22; // EINVAL
    countOne();
    void* p = __libc_memalign(align, size);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}
void* valloc(std::size_t size) {
    countOne();
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) {
    countOne();
    return __libc_pvalloc(size);
}
}
#endif

namespace rr {
std::uint64_t heapAllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

bool mallocCounted() {
#if RR_COUNT_MALLOC
    return true;
#else
    return false;
#endif
}

namespace AllocationTrace {

#if RR_COUNT_MALLOC
bool available() { return true; }

void enable() {
    // The unwinder is loaded on first use, which allocates: do it before anything is recorded.
    void* warm[4];
    backtrace(warm, 4);
    g_traceOn.store(true);
}

bool enabled() { return g_traceOn.load(); }

void beginFrame() {
    g_stagedCount = 0;
    g_frameOpen = true;
}

void commitFrame() {
    g_frameOpen = false;
    for (std::size_t i = 0; i < g_stagedCount; ++i) ++g_sites[g_staged[i]].count;
    g_stagedCount = 0;
}

void discardFrame() {
    g_frameOpen = false;
    g_stagedCount = 0;
}

namespace {
// One frame of a stack as "function (module)": the dynamic symbol where there is one, else
// addr2line on the module (the game's own functions are not exported). Names are kept, as
// the same frames come back in many stacks.
std::string frameName(void* address) {
    static std::unordered_map<void*, std::string> names;
    if (auto it = names.find(address); it != names.end()) return it->second;
    std::string name;
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%p", address);
        name = buf;
    } else if (info.dli_sname) {
        const char* module = std::strrchr(info.dli_fname, '/');
        int status = 0;
        char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        name = std::string(status == 0 && demangled ? demangled : info.dli_sname) + " (" +
               (module ? module + 1 : info.dli_fname) + ")";
        std::free(demangled);
    } else {
        // The return address points after the call; one byte back lands inside it.
        const auto offset =
            reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
        const char* module = std::strrchr(info.dli_fname, '/');
        char command[1200];
        std::snprintf(command, sizeof command, "addr2line -f -C -e '%s' 0x%llx 2>/dev/null", info.dli_fname,
                      static_cast<unsigned long long>(offset));
        char line[2048] = "??";
        if (std::FILE* pipe = popen(command, "r")) {
            if (!std::fgets(line, sizeof line, pipe)) std::strcpy(line, "??");
            pclose(pipe);
        }
        line[std::strcspn(line, "\n")] = '\0';
        char where[64];
        std::snprintf(where, sizeof where, "+0x%llx)", static_cast<unsigned long long>(offset));
        name = std::string(line) + " (" + (module ? module + 1 : info.dli_fname) + where;
    }
    names.emplace(address, name);
    return name;
}
} // namespace

void print(std::FILE* out, int sites) {
    g_traceOn.store(false);
    static std::uint32_t order[kTraceSlots];
    std::size_t used = 0;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < kTraceSlots; ++i)
        if (g_sites[i].count > 0) {
            order[used++] = static_cast<std::uint32_t>(i);
            total += g_sites[i].count;
        }
    std::sort(order, order + used, [](std::uint32_t a, std::uint32_t b) { return g_sites[a].count > g_sites[b].count; });
    std::fprintf(out, "alloc-trace: %llu allocations in counted frames at %zu call stacks (%llu untraced)\n",
                 static_cast<unsigned long long>(total), used, static_cast<unsigned long long>(g_untraced));
    for (std::size_t i = 0; i < used && (sites < 0 || static_cast<int>(i) < sites); ++i) {
        const TraceSite& site = g_sites[order[i]];
        std::fprintf(out, "  %llu allocations:\n", static_cast<unsigned long long>(site.count));
        // Every stack goes on through the frame's tick to main; the tick is where it stops.
        for (int f = 0; f < site.depth; ++f) {
            const std::string name = frameName(site.frames[f]);
            std::fprintf(out, "      %s\n", name.c_str());
            if (name.rfind("rr::Runtime::tick(", 0) == 0 || name.rfind("rr::GameApp::step(", 0) == 0) break;
        }
    }
}
#else
bool available() { return false; }
void enable() {}
bool enabled() { return false; }
void beginFrame() {}
void commitFrame() {}
void discardFrame() {}
void print(std::FILE* out, int) { std::fputs("alloc-trace: not available in this build\n", out); }
#endif

} // namespace AllocationTrace
} // namespace rr

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// free takes blocks from aligned_alloc as well as malloc.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
