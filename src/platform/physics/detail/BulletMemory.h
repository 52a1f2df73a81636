#pragma once
// Bullet's heap: every block Bullet asks for (broadphase proxies and tree nodes, shapes,
// constraints, collision algorithms and contact manifolds past their pools, solver and hull
// arrays) comes from free lists kept by size, reaching malloc only when a list is empty. A world
// in steady play frees and asks again for the same kinds of block all the time (a projectile
// leaving and entering the broadphase, a contact pair made and dropped, a joint welded); with the
// lists kept full enough, those no longer touch the heap.
//
// How full is the world's to say: as a tree of objects is committed (a level loaded, a pool
// made) it counts the blocks its components may take as they enter Bullet (BulletBlocks) and
// the lists are filled to hold them, plus a margin for what is not counted. The first fill after
// a level loads also gives back what the level before needed beyond that, so what the lists
// keep follows the level played, not the busiest level of the session.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rr::physics_detail {

struct BulletMemoryStats {
    std::uint64_t fromHeap = 0;  // blocks that had to be taken from malloc
    std::uint64_t reused = 0;    // blocks handed out again from a free list
    std::uint64_t givenBack = 0; // free blocks handed back to malloc as a level loaded
    std::size_t keptBytes = 0;   // bytes held in the free lists now
};

// Counts of blocks by the free list that serves them, for objects and arrays Bullet makes.
class BulletBlocks {
public:
    static constexpr int kLists = 30;
    // `count` blocks for a Bullet object (or array) of `objectBytes`.
    void add(std::size_t objectBytes, std::size_t count);
    std::size_t on(int list) const { return counts_[std::size_t(list)]; }

private:
    std::array<std::size_t, kLists> counts_{};
};

// Installs the free lists as Bullet's allocator; done before any Bullet object exists (from a
// static initialiser) and safe to call again. Sanitizer builds keep Bullet on malloc, so that
// a use after free inside it is still caught.
void installBulletMemory();
// Fills the lists with the margin alone (blocks no count covers: island and contact arrays, a
// compound pair's lists), as a world is made.
void prewarmBulletMemory();
// Fills every list to hold `toCome` free blocks on top of the margin. With `trim`, free blocks
// past that go back to malloc (done as a level's objects first wake: the level before is gone).
void keepBulletBlocks(const BulletBlocks& toCome, bool trim);
// Fills the list that serves an object (or array) of `objectBytes` to hold `count` free blocks
// on top of the margin; the other lists are left as they are.
void keepBulletBlocksFor(std::size_t objectBytes, std::size_t count);
// Free blocks now in the list that serves an object (or array) of `objectBytes`.
std::size_t freeBulletBlocksFor(std::size_t objectBytes);
BulletMemoryStats bulletMemoryStats();

} // namespace rr::physics_detail
