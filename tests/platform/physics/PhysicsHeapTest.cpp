#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/physics/PhysicsHeap.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/PhysicsFixture.h"

namespace hh::test {
namespace {

// What one physics step asks of Bullet's allocator: temporary arrays and collision algorithms of a
// few sizes, each freed before the next step.
using Blocks = std::array<void*, 6>;

Blocks Step() {
    constexpr std::array<int, 6> sizes{24, 39, 111, 535, 535, 2000};
    Blocks blocks{};
    for (size_t i = 0; i < sizes.size(); ++i) {
        blocks[i] = btAlignedAlloc(sizes[i], 16);
        std::memset(blocks[i], 0x5a, static_cast<size_t>(sizes[i]));
    }
    return blocks;
}

void Free(const Blocks& blocks) {
    for (void* block : blocks) btAlignedFree(block);
}

// The engine's physics makes the heap Bullet's allocator.
using PhysicsHeapTest = PhysicsTest;

TEST_F(PhysicsHeapTest, AStepThatFreesWhatItTookTakesNothingFromTheHeapTheNextTime) {
    Blocks first = Step();
    ASSERT_GT(PhysicsHeap::SlabBytes(), 0u) << "Bullet's blocks do not come from the heap";
    Blocks kept = Step();  // held across the next step: its blocks are not handed out
    Free(first);
    AllocationCount count;
    Blocks second = Step();
    EXPECT_EQ(count.Count(), 0);
    for (void* block : second) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        for (void* held : kept) EXPECT_NE(block, held);
    }
    Free(second);
    Free(kept);
}

// Bigger blocks than a slab's classes, and blocks taken from malloc before the heap was installed,
// go back to malloc (the sanitizers see a wrong free).
TEST_F(PhysicsHeapTest, LargeBlocksAndBlocksFromBeforeGoBackToMalloc) {
    AllocationCount count;
    void* large = btAlignedAlloc(64 * 1024, 16);
    EXPECT_EQ(count.Count(), 1);
    std::memset(large, 1, 64 * 1024);
    btAlignedFree(large);
    void* before = std::malloc(100);
    PhysicsHeap::Free(before);
    PhysicsHeap::Free(nullptr);
}

}  // namespace
}  // namespace hh::test
