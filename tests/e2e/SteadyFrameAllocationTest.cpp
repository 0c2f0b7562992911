#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// How many levels the game scene's level list holds, read from the shipped scene file.
int ShippedLevelCount() {
    std::ifstream in(HH_SOURCE_DIR "/content/scenes/Game.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& object : scene["objects"]) {
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "LevelManager")
                return static_cast<int>(component["levels"].size());
        }
    }
    return 0;
}

std::string Listed(const std::vector<int64_t>& counts) {
    std::string out;
    for (int64_t count : counts) out += std::to_string(count) + " ";
    return out;
}

// The shipped game scene drawn offscreen every frame.
class SteadyFrameTest : public DrawnShippedGame {
protected:
    void SetUp() override {
        DrawnShippedGame::SetUp();
        render = engine->GetSystem<RenderSystem>();
        render->drawOnlyCaptures = false;
    }

    // Heap allocations of each of `frames` frames.
    std::vector<int64_t> CountFrames(int frames) {
        std::vector<int64_t> counts(static_cast<size_t>(frames));
        for (int64_t& count : counts) {
            AllocationCount scope;
            StepFrames(1);
            count = scope.Count();
        }
        return counts;
    }

    RenderSystem* render = nullptr;
};

// A person walking the player about the yard with the joystick: the thumb circles its landing
// point, a turn every two seconds.
void WalkInCircles(ScriptedInput& script, float seconds) {
    const Vector2 thumb{270, 300};
    script.FingerDown(0, thumb);
    for (float t = 1.0f / 60; t < seconds; t += 1.0f / 60) {
        float angle = t * 3.14159265f;
        script.FingerMove(0, thumb + Vector2(std::cos(angle), std::sin(angle)) * 70.0f, t);
    }
    script.FingerUp(0, thumb, seconds);
}

// Once a level runs, a frame of steady play (the player walking, the homeowner on his rounds, the
// cameras, the HUD and the drawing) allocates nothing, in every level of the game's list, and
// draws in at most 100 calls.
TEST_F(SteadyFrameTest, SteadyPlayInEveryShippedLevelAllocatesNothingAndDrawsInFewCalls) {
    const int levels = ShippedLevelCount();
    ASSERT_GE(levels, 3) << "the game scene lists the shipped levels";
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        PlayerPrefs::SetInt(PrefKeys::LEVEL, level);
        LoadScene(gameScene);
        StepFrames(2);
        Press("StartPanel");
        WalkInCircles(Script(), 7);
        // Long enough for the first path plans and the pools' first use; the last frames before
        // the measure are drawn too, so the drawing's storage has grown.
        render->drawOnlyCaptures = true;
        StepFrames(210);
        render->drawOnlyCaptures = false;
        StepFrames(30);
        const std::vector<int64_t> counts = CountFrames(120);
        // A level that allocates does not hide what the later levels do.
        EXPECT_TRUE(std::ranges::all_of(counts, [](int64_t count) { return count == 0; }))
            << "allocations per frame: " << Listed(counts);
        if (!context) continue;
        const RenderStats& stats = render->Stats();
        EXPECT_LE(stats.drawCalls, 100) << "shadow " << stats.shadowDrawCalls << ", opaque " << stats.opaque
                                        << ", transparent " << stats.transparent;
        EXPECT_GT(stats.triangles, 1000);
        StepSeconds(1);
    }
}

// A round the bot plays brings events (pickups start tweens and routines, place items, plan paths):
// their frames stay within the bound of what they allocate today (about 330: the bot's plans and
// the cones it plans round, a pickup's tweens and instantiations), so no change brings back what was removed
// (19 482 allocations in these frames before the steady frame allocated nothing).
TEST_F(SteadyFrameTest, FramesOfABotRoundAllocateNoMoreThanTheirBound) {
    AutoplayBot::AttachOnLoad(*engine);
    PlayerPrefs::SetInt(PrefKeys::LEVEL, 0);
    LoadScene(gameScene);
    StepFrames(60 * 5);
    auto* bot = FindObjectOfType<AutoplayBot>();
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(bot->CurrentPhase(), AutoplayBot::Phase::WaitStart) << "the round has not started";
    const std::vector<int64_t> counts = CountFrames(60 * 3);
    EXPECT_NE(bot->CurrentPhase(), AutoplayBot::Phase::Finished) << "the round ended while measured";
    int64_t total = 0;
    for (int64_t count : counts) total += count;
    EXPECT_LE(total, 400) << "allocations per frame: " << Listed(counts);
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
