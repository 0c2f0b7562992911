#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "framework/LevelManager.h"
#include "game/ContentCheck.h"
#include "housegen/HouseGenerator.h"
#include "housegen/HouseLayout.h"
#include "housegen/HouseSlot.h"
#include "housegen/HouseWriter.h"
#include "platform/core/GameObject.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {
namespace {

constexpr int gameScene = 2;
constexpr int seeds = 100;

// The game's own output for a seed, from a child process of the game: `--generate` to stdout.
std::string GeneratedByTheGame(unsigned long long seed, int difficulty) {
    std::string command =
        fmt::format("{} --generate {} --difficulty {}", HH_GAME_EXECUTABLE, seed, difficulty);
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
    pclose(pipe);
    return text;
}

TEST(HouseGenerator, TheSameSeedAndDifficultyGiveTheSameBytesAnotherSeedAnotherHouse) {
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        for (unsigned long long seed = 0; seed < seeds; ++seed) {
            std::string text = HouseGenerator::Generate(seed, difficulty);
            ASSERT_EQ(text, HouseGenerator::Generate(seed, difficulty))
                << "seed " << seed << " d" << difficulty;
            EXPECT_NE(text, HouseGenerator::Generate(seed + 1, difficulty))
                << "seed " << seed << " d" << difficulty;
        }
        // Another process, the game's command line: the same bytes.
        EXPECT_EQ(GeneratedByTheGame(41, difficulty), HouseGenerator::Generate(41, difficulty))
            << "d" << difficulty;
    }
}

// What grows with the difficulty, over many seeds: rooms, pieces, homeowners, and their watch.
TEST(HouseGenerator, HousesGrowWithTheDifficulty) {
    struct Totals {
        size_t rooms = 0, items = 0, homeowners = 0;
        double sight = 0;
    };
    Totals last;
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
        Totals totals;
        for (unsigned long long seed = 0; seed < 20; ++seed) {
            HousePlan plan = HouseGenerator::Plan(seed, difficulty);
            totals.rooms += plan.rooms.size();
            totals.items += plan.items.size();
            totals.homeowners += plan.homeowners.size();
            totals.sight = plan.homeowners.front().sightRange;
            EXPECT_GE(plan.homeowners.front().points.size(), 2u) << "seed " << seed << " d" << difficulty;
        }
        if (difficulty > 1) {
            EXPECT_GT(totals.rooms, last.rooms) << "d" << difficulty;
            EXPECT_GT(totals.items, last.items) << "d" << difficulty;
            EXPECT_GE(totals.homeowners, last.homeowners) << "d" << difficulty;
            EXPECT_GT(totals.sight, last.sight) << "d" << difficulty;
        }
        last = totals;
    }
}

// Every door of a house is at least 3 wide, and every furniture type shows up over the seeds.
TEST(HouseGenerator, DoorsAreWideAndEveryTypeIsUsed) {
    std::set<std::string> types;
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        for (unsigned long long seed = 0; seed < seeds; ++seed) {
            HousePlan plan = HouseGenerator::Plan(seed, difficulty);
            EXPECT_EQ(plan.doors.size(), plan.rooms.size()) << "one front door and one per split";
            for (const HouseDoor& door : plan.doors)
                EXPECT_GE(door.span.to - door.span.from, HouseLayout::doorWidth) << "seed " << seed;
            for (const HouseItem& item : plan.items) types.insert(item.type);
        }
    }
    EXPECT_EQ(types.size(), 29u);
}

// The generated houses, played in the game scene as the game plays them.
class GeneratedHouseStructure : public ShippedGame, public ::testing::WithParamInterface<int> {
protected:
    // Loads the game scene with the house waiting for its next level, and checks that level.
    void Check(unsigned long long seed, int difficulty) {
        ASSERT_TRUE(HouseSlot::Keep(HouseSlot::Next(3), seed, difficulty,
                                    HouseGenerator::Generate(seed, difficulty)));
        ASSERT_TRUE(engine->LoadSceneNow(gameScene));
        LevelManager* manager = FindObjectOfType<LevelManager>();
        ASSERT_NE(manager, nullptr);
        Transform* level = manager->levels[static_cast<size_t>(manager->level - 1)].Get();
        ASSERT_NE(level, nullptr);
        ASSERT_GT(level->ChildCount(), 0u) << "the generated house was not placed";
        ContentCheck::CheckLevel(*engine, *level, fmt::format("house {} d{}", seed, difficulty));
    }
};

TEST_P(GeneratedHouseStructure, EveryHouseIsCarriableWithNothingOverlappingAndHomeownersOnTheGrid) {
    const int difficulty = GetParam();
    for (unsigned long long seed = 0; seed < seeds; ++seed) {
        Check(seed, difficulty);
        if (HasFatalFailure()) return;
    }
    std::vector<std::string> errors = log->Errors();
    std::string shown;
    for (size_t i = 0; i < errors.size() && i < 2000; ++i) shown += "\n" + errors[i];
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines:" << shown;
}

INSTANTIATE_TEST_SUITE_P(Difficulties, GeneratedHouseStructure, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace hh::test
