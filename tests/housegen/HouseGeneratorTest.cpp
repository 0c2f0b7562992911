#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "game/ContentCheck.h"
#include "housegen/HouseGenerator.h"
#include "housegen/HouseLayout.h"
#include "platform/content/Content.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {
namespace {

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

// The generated houses as levels of a scene of their own: the level check needs their floors,
// walls, pieces and homeowners, not the game scene around them.
class GeneratedHouseStructure : public ShippedGame, public ::testing::WithParamInterface<int> {
protected:
    void Check(unsigned long long seed, int difficulty) {
        std::string why;
        auto document = Content::ParseJson(HouseGenerator::Generate(seed, difficulty), why);
        ASSERT_TRUE(document) << why;
        Prefab house;
        house.path = fmt::format("house {} d{}", seed, difficulty);
        house.root = std::move(*document);
        GameObject* level = Instantiate(house);
        ASSERT_NE(level, nullptr);
        ContentCheck::CheckLevel(*engine, level->transform(), house.path);
        // The pieces left the level for the scene's root as they started.
        for (GameObject* root : engine->ActiveScene().GetRootGameObjects()) Destroy(root);
        StepFrames(1);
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
