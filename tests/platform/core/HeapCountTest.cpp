#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/HeapCount.h"

namespace hh {
namespace {

// The block escapes through here, so that the compiler cannot drop the allocation.
void* volatile escaped = nullptr;

// What malloc hands out, from any caller, shows in the bytes in use while it is held and goes
// when it is freed: the soak reads this to tell a growing heap from a resident size that only
// keeps its high-water mark.
TEST(HeapCountTest, BytesInUseFollowWhatIsHeldFromMalloc) {
    constexpr int64_t block = 8 << 20;
    const int64_t before = HeapCount::InUseBytes();
    void* held = std::malloc(block);
    ASSERT_NE(held, nullptr);
    std::memset(held, 1, block);
    escaped = held;
    const int64_t holding = HeapCount::InUseBytes();
    std::free(escaped);
    escaped = nullptr;
    const int64_t after = HeapCount::InUseBytes();
    EXPECT_GE(holding - before, block);
    EXPECT_LT(after - before, block / 8);
}

}  // namespace
}  // namespace hh
