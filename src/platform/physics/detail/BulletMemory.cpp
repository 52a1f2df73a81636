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

static_assert(kClasses == BulletBlocks::kLists);

struct Lists {
    std::mutex mutex;
    FreeBlock* heads[kClasses] = {};
    std::size_t freeBlocks[kClasses] = {};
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
            ++l.stats.reused;
            l.stats.keptBytes -= capacityOf(c);
            return block;
        }
        ++l.stats.fromHeap;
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
    }
    release(raw + kHeader);
    return true;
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

namespace {
// The block Bullet asks for to hold an object of `bytes`: its aligned allocations (objects and
// arrays alike, at 16 bytes) add room for a pointer back to the start and for the alignment.
int classOfObject(std::size_t bytes) { return classOf(bytes + sizeof(void*) + 15); }

// Blocks kept free on every list besides those counted: many small ones (a compound pair's
// child lists, constraint lists on bodies, the broadphase's spare node, what a component added
// by code in play takes), a few arrays that grow as contacts and constraints do.
[[maybe_unused]] std::size_t marginOf(int c) {
    const std::size_t capacity = capacityOf(c);
    if (capacity <= 256) return 256;
    if (capacity <= 4096) return 32;
    if (capacity <= 65536) return 8;
    if (capacity <= 524288) return 1;
    return 0;
}

// Takes one free block of class c off its list and back to malloc; false when it is empty.
[[maybe_unused]] bool giveBackFreeBlock(int c) {
    FreeBlock* block = nullptr;
    {
        Lists& l = lists();
        std::lock_guard<std::mutex> lock(l.mutex);
        block = l.heads[c];
        if (!block) return false;
        l.heads[c] = block->next;
        --l.freeBlocks[c];
        ++l.stats.givenBack;
        l.stats.keptBytes -= capacityOf(c);
    }
    std::free(reinterpret_cast<unsigned char*>(block) - kHeader);
    return true;
}
} // namespace

void BulletBlocks::add(std::size_t objectBytes, std::size_t count) {
    const int c = classOfObject(objectBytes);
    if (c >= 0) counts_[std::size_t(c)] += count;
}

void prewarmBulletMemory() { keepBulletBlocks(BulletBlocks{}, false); }

void keepBulletBlocks(const BulletBlocks& toCome, bool trim) {
#if !RR_BULLET_ON_MALLOC
    Lists& l = lists();
    for (int c = 0; c < kClasses; ++c) {
        const std::size_t wanted = marginOf(c) + toCome.on(c);
        std::size_t have = 0;
        {
            std::lock_guard<std::mutex> lock(l.mutex);
            have = l.freeBlocks[c];
        }
        for (; have < wanted; ++have)
            if (!addFreeBlock(c)) return;
        if (trim)
            for (; have > wanted; --have)
                if (!giveBackFreeBlock(c)) break;
    }
#else
    (void)toCome;
    (void)trim;
#endif
}

void keepBulletBlocksFor(std::size_t objectBytes, std::size_t count) {
#if !RR_BULLET_ON_MALLOC
    const int c = classOfObject(objectBytes);
    if (c < 0) return;
    const std::size_t wanted = marginOf(c) + count;
    Lists& l = lists();
    std::size_t have = 0;
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        have = l.freeBlocks[c];
    }
    for (; have < wanted; ++have)
        if (!addFreeBlock(c)) return;
#else
    (void)objectBytes;
    (void)count;
#endif
}

std::size_t freeBulletBlocksFor(std::size_t objectBytes) {
    const int c = classOfObject(objectBytes);
    if (c < 0) return 0;
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.freeBlocks[c];
}

BulletMemoryStats bulletMemoryStats() {
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.stats;
}

} // namespace rr::physics_detail
