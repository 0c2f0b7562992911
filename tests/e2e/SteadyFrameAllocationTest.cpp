#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "framework/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/DrawnShippedGame.h"

namespace hh::test {
namespace {

constexpr int gameScene = 2;
// Long enough for the scene load, the first path plans and the pools' first use.
constexpr int warmUpFrames = 60 * 5;
constexpr int measuredFrames = 60 * 3;

// Level 1 played by the bot and drawn offscreen when a context can be had, every frame.
class SteadyFrameTest : public DrawnShippedGame {
protected:
    void SetUp() override {
        DrawnShippedGame::SetUp();
        engine->GetSystem<RenderSystem>()->drawOnlyCaptures = false;
        AutoplayBot::AttachOnLoad(*engine);
        PlayerPrefs::SetInt(PrefKeys::LEVEL, 0);
        LoadScene(gameScene);
    }

    // Heap allocations of each of `frames` frames.
    std::vector<int64_t> CountFrames(int frames) {
        std::vector<int64_t> counts(frames);
        for (int64_t& count : counts) {
            AllocationCount scope;
            StepFrames(1);
            count = scope.Count();
        }
        return counts;
    }
};

std::string Listed(const std::vector<int64_t>& counts) {
    std::string out;
    for (int64_t count : counts) out += std::to_string(count) + " ";
    return out;
}

// Once level 1 runs, a frame of play (simulation, UI and drawing) allocates nothing. Off while a
// frame still allocates (docs/PERFORMANCE.md has the count); run it with
// --gtest_also_run_disabled_tests to measure.
TEST_F(SteadyFrameTest, DISABLED_AFrameOfLevelOneInPlayAllocatesNothing) {
    StepFrames(warmUpFrames);
    auto* bot = FindObjectOfType<AutoplayBot>();
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(bot->phase(), AutoplayBot::Phase::WaitStart) << "the round has not started";
    const std::vector<int64_t> counts = CountFrames(measuredFrames);
    EXPECT_NE(bot->phase(), AutoplayBot::Phase::Finished) << "the round ended while measured";
    int64_t total = 0;
    for (int64_t count : counts) total += count;
    EXPECT_EQ(total, 0) << "allocations per frame: " << Listed(counts);
}

// The counter sees an allocation made inside its scope, and none outside it.
TEST(AllocationCountTest, CountsOnlyInsideItsScope) {
    auto before = std::make_unique<int>(1);
    AllocationCount scope;
    EXPECT_EQ(scope.Count(), 0);
    auto inside = std::make_unique<std::vector<int>>(100);
    EXPECT_EQ(scope.Count(), 2);
}

}  // namespace
}  // namespace hh::test
