#pragma once

#include <cstdint>

namespace hh {

// Counts the program's calls of the global operator new (every form), which HeapCount.cpp
// replaces, and the allocations of Bullet's heap (PhysicsHeap): frame statistics and the
// steady-frame checks read how many a frame made. The GL and audio drivers call malloc directly
// and are not seen.
class HeapCount {
public:
    // Allocations since the program started.
    static int64_t Total();
    // Counts one allocation made outside operator new (a library's own allocator).
    static void Count();
    // Bytes the program holds from malloc now, every caller included (the sanitizers' allocator
    // under them): a leak of memory still referenced grows it where the leak checker sees none.
    static int64_t InUseBytes();
};

}  // namespace hh
