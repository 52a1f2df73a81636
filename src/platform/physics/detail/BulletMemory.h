#pragma once
// Bullet's heap: every block Bullet asks for (broadphase tree nodes, collision algorithms and
// contact manifolds past their pools, solver and hull arrays) comes from free lists kept by
// size, reaching malloc only when a list is empty. A world in steady play frees and asks again
// for the same kinds of block all the time (a projectile leaving and entering the broadphase,
// a contact pair made and dropped, a hull made again); with the lists, those no longer touch the
// heap once play has warmed them up. Blocks go back to malloc only at a scene change
// (trimBulletMemory), down to what the world then holds.

#include <cstddef>
#include <cstdint>

namespace rr::physics_detail {

struct BulletMemoryStats {
    std::uint64_t fromHeap = 0;  // blocks that had to be taken from malloc
    std::uint64_t reused = 0;    // blocks handed out again from a free list
    std::size_t keptBytes = 0;   // bytes held in the free lists now
};

// Installs the free lists as Bullet's allocator; done before any Bullet object exists (from a
// static initialiser) and safe to call again. Sanitizer builds keep Bullet on malloc, so that
// a use after free inside it is still caught.
void installBulletMemory();
// Tops the free lists up to what a level's world holds at its busiest, so that the first
// contacts, bodies and solver rounds of play find their blocks kept; done as a world is made,
// in the frame that loads a level.
void prewarmBulletMemory();
// At a scene change, once the old scene's physics has left the world: hands back to malloc the
// free blocks beyond what prewarmBulletMemory() keeps for the world as it is now, so that the
// lists follow the level loaded rather than the busiest level of the run.
void trimBulletMemory();
// Promises `count` blocks of the free list that serves a Bullet object (or array) of
// `objectBytes` to a component outside the world, which will take them as it enters: as the
// component is made, and again as it leaves the world (its blocks come back then).
void claimBulletBlocks(std::size_t objectBytes, int count);
// Fills every list to hold the blocks promised (blocks already free count: the first fill,
// others' that came back); done as a level's objects are woken, so that a pooled object
// switched on in play finds its blocks kept.
void fillClaimedBulletBlocks();
// The promise is kept or gone: the component entered the world, or went.
void unclaimBulletBlocks(std::size_t objectBytes, int count);
BulletMemoryStats bulletMemoryStats();

} // namespace rr::physics_detail
