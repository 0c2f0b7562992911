/*
 * Counts allocations by subtracting the running total saved at construction from the current one.
 */
#include "tests/support/AllocationCount.h"

#include "platform/core/HeapCount.h"

namespace hh::test {

AllocationCount::AllocationCount() : start(HeapCount::Total()) {}

int64_t AllocationCount::Count() const {
    return HeapCount::Total() - start;
}

}  // namespace hh::test
