/*
 * Rounds a small request up to a size class, then pops that class's free list or cuts a piece off
 * its newest slab; requests over 4096 bytes, or those no slab can serve, go to malloc. A free
 * comes without a size, so the block's address is looked up in the sorted slab table to learn its
 * class, and an address in no slab goes back to malloc. One static heap holds this state, and the
 * helpers that touch it rely on the caller holding its lock.
 */
#include "platform/physics/PhysicsHeap.h"

#include <LinearMath/btAlignedAllocator.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/core/HeapCount.h"

namespace hh {
namespace {

// Also the slabs' alignment; as the class sizes are multiples of 16, blocks are at least 16-byte
// aligned.
constexpr std::size_t slabSize = std::size_t{64} * 1024;
// At most 1.5 times a request; Bullet asks for its size plus a pointer and alignment padding.
constexpr std::array<std::size_t, 15> classSizes{32,  48,  64,   96,   128,  192,  256, 384,
                                                 512, 768, 1024, 1536, 2048, 3072, 4096};
// 512 MB of slabs; past that, blocks come from malloc.
constexpr std::size_t maxSlabs = 8192;

struct Slab {
    std::uintptr_t base;
    int sizeClass;
};

// The link lies in the freed block's own first bytes, so free lists need no extra memory.
struct FreeBlock {
    FreeBlock* next;
};

// Plain data, ready before any static initialiser runs and never torn down: Bullet may free
// blocks while other statics are destroyed.
struct Heap {
    std::mutex lock;
    std::array<Slab, maxSlabs> slabs;  // sorted by base
    std::size_t slabCount = 0;
    std::array<FreeBlock*, classSizes.size()> freeBlocks{};
    // The unused tail of each class's newest slab.
    std::array<char*, classSizes.size()> next{};
    std::array<char*, classSizes.size()> end{};
};

constinit Heap heap{};

// The first class that fits: 33 gives index 1 (48 bytes), 4096 gives 14, and 4097 gives -1.
int ClassOf(std::size_t size) {
    auto it = std::lower_bound(classSizes.begin(), classSizes.end(), size);
    return it == classSizes.end() ? -1 : static_cast<int>(it - classSizes.begin());
}

const Slab* SlabOf(const void* block) {
    auto address = reinterpret_cast<std::uintptr_t>(block);
    const Slab* first = heap.slabs.data();
    const Slab* last = first + heap.slabCount;
    // Finds the last slab starting at or below the address, then checks its end. With bases
    // 0x10000 and 0x30000, address 0x20000 picks the first slab but lies just past it, so the
    // result is null.
    const Slab* it = std::upper_bound(first, last, address,
                                      [](std::uintptr_t a, const Slab& slab) { return a < slab.base; });
    if (it == first) return nullptr;
    --it;
    return address < it->base + slabSize ? it : nullptr;
}

bool AddSlab(int sizeClass) {
    if (heap.slabCount == maxSlabs) return false;
    void* memory = std::aligned_alloc(slabSize, slabSize);
    if (!memory) return false;
    HeapCount::Count();
    auto base = reinterpret_cast<std::uintptr_t>(memory);
    Slab* first = heap.slabs.data();
    Slab* at = std::upper_bound(first, first + heap.slabCount, base,
                                [](std::uintptr_t a, const Slab& slab) { return a < slab.base; });
    // Shifts later slabs up from the back, as the ranges overlap.
    std::copy_backward(at, first + heap.slabCount, first + heap.slabCount + 1);
    *at = {base, sizeClass};
    ++heap.slabCount;
    heap.next[static_cast<std::size_t>(sizeClass)] = static_cast<char*>(memory);
    heap.end[static_cast<std::size_t>(sizeClass)] = static_cast<char*>(memory) + slabSize;
    ASAN_POISON_MEMORY_REGION(memory, slabSize);
    return true;
}

void* Carve(int sizeClass) {
    auto c = static_cast<std::size_t>(sizeClass);
    if (FreeBlock* block = heap.freeBlocks[c]) {
        // Freed blocks are poisoned, so this must come before `next` is read.
        ASAN_UNPOISON_MEMORY_REGION(block, classSizes[c]);
        heap.freeBlocks[c] = block->next;
        return block;
    }
    // A tail too short for a block is dropped: 1365 blocks of 48 bytes leave 16 unused.
    if (static_cast<std::size_t>(heap.end[c] - heap.next[c]) < classSizes[c] && !AddSlab(sizeClass))
        return nullptr;
    void* block = heap.next[c];
    heap.next[c] += classSizes[c];
    ASAN_UNPOISON_MEMORY_REGION(block, classSizes[c]);
    return block;
}

void* Large(std::size_t size) {
    HeapCount::Count();
    return std::malloc(size);
}

}  // namespace

void PhysicsHeap::Install() {
    btAlignedAllocSetCustom(Allocate, Free);
}

void* PhysicsHeap::Allocate(std::size_t size) {
    int sizeClass = ClassOf(size);
    if (sizeClass < 0) return Large(size);
    std::lock_guard guard(heap.lock);
    if (void* block = Carve(sizeClass)) return block;
    return Large(size);
}

void PhysicsHeap::Free(void* block) {
    if (!block) return;
    std::lock_guard guard(heap.lock);
    const Slab* slab = SlabOf(block);
    if (!slab) {
        std::free(block);
        return;
    }
    auto c = static_cast<std::size_t>(slab->sizeClass);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = heap.freeBlocks[c];
    heap.freeBlocks[c] = freed;
    // Poisoned last, since the link above is written into the block itself.
    ASAN_POISON_MEMORY_REGION(block, classSizes[c]);
}

std::size_t PhysicsHeap::SlabBytes() {
    std::lock_guard guard(heap.lock);
    return heap.slabCount * slabSize;
}

}  // namespace hh
