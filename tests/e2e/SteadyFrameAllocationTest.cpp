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

// Once level 1 runs, frames of play (simulation, UI and drawing) allocate no more than they did
// when the per-frame engine lists began keeping their storage: 19 482 allocations in these frames
// before, 7 495 after. The aim is none (docs/PERFORMANCE.md lists what still allocates); lower the
// bound as allocations go.
TEST_F(SteadyFrameTest, FramesOfLevelOneInPlayAllocateNoMoreThanTheirBound) {
    StepFrames(warmUpFrames);
    auto* bot = FindObjectOfType<AutoplayBot>();
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(bot->CurrentPhase(), AutoplayBot::Phase::WaitStart) << "the round has not started";
    const std::vector<int64_t> counts = CountFrames(measuredFrames);
    EXPECT_NE(bot->CurrentPhase(), AutoplayBot::Phase::Finished) << "the round ended while measured";
    int64_t total = 0;
    for (int64_t count : counts) total += count;
    EXPECT_LE(total, 9000) << "allocations per frame: " << Listed(counts);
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
