#include "platform/physics/detail/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define RR_BULLET_ON_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RR_BULLET_ON_MALLOC 1
#endif

namespace rr::physics_detail {
namespace {

// Size classes: 16-byte steps up to 256 bytes (tree nodes, algorithms, small arrays), then
// powers of two up to 4 MiB (solver and hull arrays). Larger blocks go straight to malloc.
constexpr std::size_t kStep = 16;
constexpr int kSmallClasses = 16; // 16 .. 256
constexpr int kLargeClasses = 14; // 512 .. 4 MiB
constexpr int kClasses = kSmallClasses + kLargeClasses;
constexpr std::uint32_t kUnpooled = 0xffffffffu;
// Each block starts with a header that names its class; 16 bytes keep the block as aligned as
// malloc's.
constexpr std::size_t kHeader = 16;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;
    FreeBlock* heads[kClasses] = {};
    int freeBlocks[kClasses] = {};
    // Blocks promised to components outside the world (see claimBulletBlocks): the list keeps
    // at least as many free.
    int claimed[kClasses] = {};
    // Blocks of each class handed to Bullet and not yet given back.
    int inUse[kClasses] = {};
    BulletMemoryStats stats;
};

Lists& lists() {
    // Never destroyed: Bullet objects held by statics may be freed after exit's destructors run.
    static Lists* l = new Lists;
    return *l;
}

int classOf(std::size_t size) {
    if (size <= kStep * kSmallClasses) return size == 0 ? 0 : static_cast<int>((size - 1) / kStep);
    std::size_t capacity = 512;
    for (int c = kSmallClasses; c < kClasses; ++c, capacity *= 2)
        if (size <= capacity) return c;
    return -1;
}

std::size_t capacityOf(int c) {
    if (c < kSmallClasses) return kStep * static_cast<std::size_t>(c + 1);
    return std::size_t{512} << (c - kSmallClasses);
}

// Sanitizer builds leave Bullet on malloc, so that the sanitizers see each block: these and the
// flag below are then unused.
[[maybe_unused]] void* allocate(std::size_t size) {
    const int c = classOf(size);
    if (c < 0) {
        auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + size));
        if (!raw) return nullptr;
        *reinterpret_cast<std::uint32_t*>(raw) = kUnpooled;
        return raw + kHeader;
    }
    Lists& l = lists();
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        if (FreeBlock* block = l.heads[c]) {
            l.heads[c] = block->next;
            --l.freeBlocks[c];
            ++l.inUse[c];
            ++l.stats.reused;
            l.stats.keptBytes -= capacityOf(c);
            return block;
        }
        ++l.stats.fromHeap;
        ++l.inUse[c];
    }
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + capacityOf(c)));
    if (!raw) return nullptr;
    *reinterpret_cast<std::uint32_t*>(raw) = static_cast<std::uint32_t>(c);
    return raw + kHeader;
}

[[maybe_unused]] void release(void* p) {
    if (!p) return;
    unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
    const std::uint32_t c = *reinterpret_cast<std::uint32_t*>(raw);
    if (c == kUnpooled) {
        std::free(raw);
        return;
    }
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = l.heads[c];
    l.heads[c] = block;
    ++l.freeBlocks[c];
    --l.inUse[c];
    l.stats.keptBytes += capacityOf(static_cast<int>(c));
}

// Makes one block of class c and puts it on its free list; false when the heap is out.
[[maybe_unused]] bool addFreeBlock(int c) {
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + capacityOf(c)));
    if (!raw) return false;
    *reinterpret_cast<std::uint32_t*>(raw) = static_cast<std::uint32_t>(c);
    {
        Lists& l = lists();
        std::lock_guard<std::mutex> lock(l.mutex);
        ++l.stats.fromHeap;
        ++l.inUse[c]; // release() below gives it back
    }
    release(raw + kHeader);
    return true;
}

// The free blocks of class c that a world keeps for what it holds now (the list's mutex held).
[[maybe_unused]] int keptFree(const Lists& l, int c) {
    // What a level's world comes to hold at its busiest, by size: many small blocks (tree
    // nodes, algorithms, manifolds past their pools), a few arrays that grow as contacts and
    // constraints do.
    const std::size_t capacity = capacityOf(c);
    const int base = capacity <= 256 ? 256 : capacity <= 4096 ? 32 : capacity <= 65536 ? 8 : capacity <= 524288 ? 1 : 0;
    // Small blocks (proxies, tree nodes, algorithms, constraint lists) grow in play with what is
    // in the world: a crowd switched on, a wall's pieces entering, nails welding. As many again
    // as are in use cover most of a level's growth past its load (about 0.4 MB at the busiest
    // level); blocks promised to components outside the world come on top.
    return base + l.claimed[c] + (c < kSmallClasses ? l.inUse[c] : 0);
}

[[maybe_unused]] bool g_installed = false;

// Before main, so that no Bullet block is made by malloc and freed into the lists.
[[maybe_unused]] const bool g_installedAtStart = (installBulletMemory(), true);

} // namespace

void installBulletMemory() {
#if !RR_BULLET_ON_MALLOC
    if (g_installed) return;
    g_installed = true;
    btAlignedAllocSetCustom(&allocate, &release);
#endif
}

void prewarmBulletMemory() {
#if !RR_BULLET_ON_MALLOC
    Lists& l = lists();
    for (int c = 0; c < kClasses; ++c) {
        int have = 0, wanted = 0;
        {
            std::lock_guard<std::mutex> lock(l.mutex);
            wanted = keptFree(l, c);
            have = l.freeBlocks[c];
        }
        for (; have < wanted; ++have)
            if (!addFreeBlock(c)) return;
    }
#endif
}

void trimBulletMemory() {
#if !RR_BULLET_ON_MALLOC
    Lists& l = lists();
    FreeBlock* surplus = nullptr;
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        for (int c = 0; c < kClasses; ++c) {
            for (const int kept = keptFree(l, c); l.freeBlocks[c] > kept; --l.freeBlocks[c]) {
                FreeBlock* block = l.heads[c];
                l.heads[c] = block->next;
                l.stats.keptBytes -= capacityOf(c);
                block->next = surplus;
                surplus = block;
            }
        }
    }
    while (surplus) {
        FreeBlock* next = surplus->next;
        std::free(reinterpret_cast<unsigned char*>(surplus) - kHeader);
        surplus = next;
    }
#endif
}

namespace {
// The block Bullet asks for to hold an object of `bytes`: its aligned allocations (objects and
// arrays alike, at 16 bytes) add room for a pointer back to the start and for the alignment.
[[maybe_unused]] int classOfObject(std::size_t bytes) { return classOf(bytes + sizeof(void*) + 15); }
} // namespace

void claimBulletBlocks(std::size_t objectBytes, int count) {
#if !RR_BULLET_ON_MALLOC
    const int c = classOfObject(objectBytes);
    if (c < 0) return;
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.claimed[c] += count;
#else
    (void)objectBytes;
    (void)count;
#endif
}

void fillClaimedBulletBlocks() {
#if !RR_BULLET_ON_MALLOC
    Lists& l = lists();
    for (int c = 0; c < kClasses; ++c) {
        int missing = 0;
        {
            std::lock_guard<std::mutex> lock(l.mutex);
            missing = l.claimed[c] - l.freeBlocks[c];
        }
        for (int i = 0; i < missing; ++i)
            if (!addFreeBlock(c)) return;
    }
#endif
}

void unclaimBulletBlocks(std::size_t objectBytes, int count) {
#if !RR_BULLET_ON_MALLOC
    const int c = classOfObject(objectBytes);
    if (c < 0) return;
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.claimed[c] = std::max(0, l.claimed[c] - count);
#else
    (void)objectBytes;
    (void)count;
#endif
}

BulletMemoryStats bulletMemoryStats() {
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.stats;
}

} // namespace rr::physics_detail
