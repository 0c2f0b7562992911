#pragma once

#include <cstdint>

namespace hh::test {

// Counts the calls of the global operator new (every form) and the heap allocations of Bullet's
// allocator made while it lives.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount() = default;
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations since the scope opened.
    int64_t Count() const;

private:
    int64_t start;
};

}  // namespace hh::test
