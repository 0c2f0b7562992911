#pragma once

#include <cstdint>

namespace hh::test {

// Counts the test binary's calls of the global operator new (every form) while it lives; scopes
// do not nest.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations since the scope opened.
    int64_t Count() const;

private:
    int64_t start;
};

}  // namespace hh::test
