/*
 * Checks the random source by drawing many values and testing the bounds, shapes and identifiers
 * they must keep. The generator is shared state, so a test that needs a fixed sequence seeds it
 * first.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace hh {
namespace {

TEST(RandomTest, IntegerRangesExcludeTheMaximumFloatRangesIncludeBothEnds) {
    Random::InitState(7);
    std::set<int> ints;
    // The limits start at the wrong ends, so the first draw replaces them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        ints.insert(Random::Range(2, 5));
        float f = Random::Range(0.0f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // An empty range gives its minimum, although the maximum is otherwise excluded.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, UnitShapesAndIdentifiers) {
    Random::InitState(9);
    for (int i = 0; i < 500; ++i) {
        EXPECT_LE(glm::length(Random::InsideUnitSphere()), 1.0f);
        EXPECT_LE(glm::length(Random::InsideUnitCircle()), 1.0f);
        EXPECT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
    }
    std::set<Guid> ids;
    for (int i = 0; i < 1000; ++i) ids.insert(Random::NewGuid());
    EXPECT_EQ(ids.size(), 1000u);
    std::string text = Random::NewGuid().ToString();
    EXPECT_EQ(text.size(), 36u);
    // Eight digits, a dash, four digits and a dash put the version digit at index 14, and 4 marks
    // a random identifier.
    EXPECT_EQ(text[14], '4');
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random::InitState(42);
    float a = Random::Value();
    int b = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

}  // namespace
}  // namespace hh
