#pragma once

#include <cstddef>

namespace hh {

// Where Bullet's own allocations come from. A step creates and frees temporary arrays and
// collision algorithms (a compound pair's children, a contact test's pair); the heap keeps freed
// small blocks in free lists by size class, so the next step reuses them and steady play makes no
// heap allocation. Blocks come from 64 KB slabs kept for the run; larger blocks go to malloc. Each
// slab and each large block is counted by HeapCount.
class PhysicsHeap {
public:
    // Makes it Bullet's allocator. Blocks Bullet took from malloc before are freed to malloc.
    static void Install();
    static void* Allocate(std::size_t size);
    static void Free(void* block);
    // Bytes in the slabs taken so far, for the tests.
    static std::size_t SlabBytes();
};

}  // namespace hh
