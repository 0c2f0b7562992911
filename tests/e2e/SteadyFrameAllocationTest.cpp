#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/AutoplayBot.h"
#include "framework/PrefKeys.h"
#include "heist/ItemTarget.h"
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

// The frames that allocated, as "frame: allocations".
std::string Listed(const std::vector<int64_t>& counts) {
    std::string out = std::to_string(counts.size()) + " frames;";
    for (size_t frame = 0; frame < counts.size(); ++frame) {
        if (counts[frame] == 0) continue;
        out += ' ';
        out += std::to_string(frame);
        out += ": ";
        out += std::to_string(counts[frame]);
    }
    return out;
}

int Delivered() {
    int delivered = 0;
    for (ItemTarget* target : FindObjectsOfType<ItemTarget>(true)) delivered += target->done ? 1 : 0;
    return delivered;
}

// The shipped game scene drawn offscreen every frame.
class SteadyFrameTest : public DrawnShippedGame {
protected:
    void SetUp() override {
        DrawnShippedGame::SetUp();
        render = engine->GetSystem<RenderSystem>();
        render->drawOnlyCaptures = false;
    }

    // Heap allocations of each frame, `frames` of them or fewer once `done` holds.
    std::vector<int64_t> CountFrames(int frames, const std::function<bool()>& done = {}) {
        std::vector<int64_t> counts;
        counts.reserve(static_cast<size_t>(frames));
        while (counts.size() < counts.capacity() && !(done && done())) {
            AllocationCount scope;
            StepFrames(1);
            counts.push_back(scope.Count());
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

// A round the bot plays brings events: pickups start tweens and routines, items are carried, placed
// and delivered (their physics bodies given up and taken again), paths are planned round furniture
// and the homeowners' cones. Once each kind has happened (by the first delivery), the frames up to
// the next delivery stay within a bound, in every level of the game's list: what is left is the
// first use of a kind (a homeowner's first pickup and its emoji's effect and sound, a carve round
// furniture larger than any before on the grid of an item's size, a new mesh's buffers on the
// GPU), 1-19 a level where the tweens, plans, bodies and copies of a round brought hundreds. A
// repeated event that allocates again shows within the bound: the frames counted are 290-640.
TEST_F(SteadyFrameTest, ABotRoundAllocatesLittleOnceEachKindOfEventHasHappened) {
    AutoplayBot::AttachOnLoad(*engine);
    const int levels = ShippedLevelCount();
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        PlayerPrefs::SetInt(PrefKeys::LEVEL, level);
        LoadScene(gameScene);
        render->drawOnlyCaptures = true;
        if (level == 0) {
            // The first level is drawn as well, from the first ring on: its events bring guide
            // lines and discs to draw.
            ASSERT_TRUE(StepUntil(
                [] {
                    const auto* bot = FindObjectOfType<AutoplayBot>();
                    return bot && bot->CurrentPhase() == AutoplayBot::Phase::Filling;
                },
                60))
                << "the bot never stood by an item";
            render->drawOnlyCaptures = false;
        }
        ASSERT_TRUE(StepUntil([] { return Delivered() >= 1; }, 90)) << "the bot delivered nothing";
        // The test's log capture keeps a copy of every line; the game's own log path is what counts.
        log.reset();
        const std::vector<int64_t> counts = CountFrames(60 * 90, [] { return Delivered() >= 2; });
        log = std::make_unique<LogCapture>();
        ASSERT_GE(Delivered(), 2) << "the bot delivered no second item";
        EXPECT_LE(std::accumulate(counts.begin(), counts.end(), int64_t{0}), 25)
            << "allocations per frame: " << Listed(counts);
    }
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
