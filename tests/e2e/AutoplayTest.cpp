#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "autoplay/GridBot.h"
#include "autoplay/HomeBot.h"
#include "enemy/EnemyData.h"
#include "framework/GameplayManager.h"
#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/HomeownerGame.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {
namespace {

constexpr int gameScene = 2;
// Simulated time a level may take.
constexpr int roundFrames = 60 * 240;
// The levels the homeowner test plays, one test each so that they run side by side; the shipped
// level count is checked against it.
constexpr int homeownerLevels = 5;

// The level count of the game scene.
int LevelCount() {
    const std::vector<LevelManager*> managers = FindObjectsOfType<LevelManager>();
    EXPECT_EQ(managers.size(), 1u);
    return managers.empty() ? 0 : static_cast<int>(managers[0]->levels.size());
}

// The active level has a player, items and targets; a failure names what is missing.
bool Winnable() {
    const bool player = GameObject::Find("Player") != nullptr;
    const bool items = !FindObjectsOfType<ItemData>().empty();
    const bool targets = !FindObjectsOfType<ItemTarget>().empty();
    EXPECT_TRUE(player) << "the level has no player";
    EXPECT_TRUE(items) << "the level has no items to carry";
    EXPECT_TRUE(targets) << "the level has no targets";
    return player && items && targets;
}

// The bot and the run that follows its rounds, as `--autoplay` attaches them.
template <class World>
class BotTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        run = AutoplayRun::Start(*this->engine);
        AutoplayBot::AttachOnLoad(*this->engine);
    }
    // Loads the game scene on level `number`, as `--level` does.
    void LoadLevel(int number) {
        PlayerPrefs::SetInt(PrefKeys::LEVEL, number - 1);
        // The hand-made level: from the second loop on, levels are generated houses.
        PlayerPrefs::SetInt(PrefKeys::LOOPNUM, 0);
        this->LoadScene(gameScene);
        this->StepFrames(2);
    }
    // Plays until the run has followed one more round, at most the simulated time of one level.
    bool PlayRound() {
        size_t rounds = run->Rounds().size();
        for (int frame = 0; frame < roundFrames && run->Rounds().size() == rounds; ++frame)
            this->StepFrames(1);
        return run->Rounds().size() > rounds;
    }

    Ref<AutoplayRun> run;
};

using AutoplayTest = BotTest<ShippedGame>;

// The bot, added on load as `--autoplay` does, wins every shipped level within four simulated
// minutes; a level without a player, items or targets fails.
TEST_F(AutoplayTest, TheBotWinsEveryShippedLevel) {
    LoadLevel(1);
    const int levels = LevelCount();
    ASSERT_GE(levels, 1);
    EXPECT_EQ(levels, homeownerLevels) << "the homeowner test plays levels 1 to " << homeownerLevels;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        log->Clear();
        LoadLevel(level);
        // A level that cannot be won is a dead end for the player, not a level to pass over.
        if (!Winnable()) continue;
        ASSERT_EQ(FindObjectsOfType<AutoplayBot>().size(), 1u) << "no bot joined the game scene";
        ASSERT_TRUE(PlayRound()) << "the round did not end within four simulated minutes";
        EXPECT_TRUE(run->Rounds().back().won);
        for (ItemData* item : FindObjectsOfType<ItemData>()) EXPECT_EQ(item->state, ItemStateEnum::Done);
        EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
    }
}

// With the homeowner about, over ten seeds of his patrol, the bot still wins the level: it
// leaves what he holds to him, and fetches what he takes back again.
class AutoplayHomeownerTest : public BotTest<HomeownerGame>, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayHomeownerTest, TheBotWinsTheLevelWithItsHomeownerOverTenSeeds) {
    const int level = GetParam();
    std::vector<AutoplayRun::Round> rounds;
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(fmt::format("level {}, seed {}", level, seed));
        Random::InitState(seed);
        LoadLevel(level);
        ASSERT_TRUE(Winnable());
        ASSERT_FALSE(FindObjectsOfType<EnemyData>().empty()) << "no homeowner in the level";
        ASSERT_TRUE(PlayRound()) << "the round did not end within four simulated minutes";
        rounds.push_back(run->Rounds().back());
        EXPECT_TRUE(rounds.back().won);
    }
    float longest = 0, total = 0;
    int won = 0, delivered = 0, taken = 0;
    for (const auto& round : rounds) {
        won += round.won;
        longest = std::max(longest, round.seconds);
        total += round.seconds;
        delivered += round.delivered;
        taken += round.takenBack;
    }
    std::cout << fmt::format(
        "level {}: {} seeds won, {:.1f} s on average, {:.1f} s at most, delivered {}, taken back {}\n", level,
        won, total / static_cast<float>(rounds.size()), longest, delivered, taken);
    EXPECT_GT(taken, 0) << "the homeowner never took an item back";
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayHomeownerTest, ::testing::Range(1, homeownerLevels + 1),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "level" + std::to_string(level.param);
                         });

// From the first scene on a fresh install, through every level, the grid house and the wrap, as
// `--autoplay` plays a loop: the stored level and loop follow each win, analytics reports each
// level's start and completion in order, the loop counted up after the last level; from its win
// panel the bot goes home, into the grid house, furnishes it, and home again to play on.
TEST_F(AutoplayTest, ARunThroughEveryLevelAndTheGridHouseWrapsToTheFirstInTheNextLoop) {
    run->gridHouseInLoop = true;
    GridBot::AttachOnLoad(*engine);
    HomeBot::AttachOnLoad(*engine);
    Boot();
    StepFrames(2);
    const int levels = LevelCount();
    ASSERT_GE(levels, 1);
    std::vector<std::string> expected;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The bot presses Continue on the win panel of the level before: wait for this one to start.
        const std::string started = fmt::format("start: Level_{} loop0", level);
        for (int frame = 0; frame < 60 * 10 && !log->Contains(started); ++frame) StepFrames(1);
        ASSERT_TRUE(log->Contains(started)) << "level " << level << " never started";
        EXPECT_EQ(FindObjectsOfType<LevelManager>().front()->level, level);
        ASSERT_TRUE(PlayRound());
        EXPECT_TRUE(run->Rounds().back().won);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::LEVEL), level);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::LOOPNUM), level == levels ? 1 : 0);
        expected.push_back(fmt::format("start: Level_{} loop0", level));
        expected.push_back(fmt::format("complete: Level_{} loop0", level));
    }
    EXPECT_EQ(run->LoopsDone(), 0) << "the loop goes on in the grid house";
    ASSERT_TRUE(PlayRound()) << "the grid house was not furnished within four simulated minutes";
    EXPECT_EQ(engine->ActiveScene().name, "GridHouse");
    const AutoplayRun::Round& grid = run->Rounds().back();
    EXPECT_TRUE(grid.gridHouse && grid.won);
    EXPECT_TRUE(log->Contains(
        fmt::format("autoplay: grid house won in {:.1f} s, placed {}", grid.seconds, grid.placed)));
    EXPECT_GT(grid.placed, 0);
    EXPECT_EQ(run->LoopsDone(), 1);
    // HOME on the finished panel, then Play on the home screen: the next loop starts at level 1, a
    // generated house that the bot proves first in a child process, in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < deadline && !log->Contains("start: Level_1 loop1"))
        StepFrames(1);
    expected.push_back("start: Level_1 loop1");
    ASSERT_EQ(FindObjectsOfType<LevelManager>().size(), 1u) << "the next loop never started";
    EXPECT_EQ(FindObjectsOfType<LevelManager>().front()->level, 1);
    EXPECT_EQ(
        run->Summary().rfind(fmt::format("autoplay: {} levels, {} won, 0 lost", levels + 1, levels + 1), 0),
        0u)
        << run->Summary();

    std::vector<std::string> progression;
    for (const auto& line : log->Lines()) {
        auto at = line.text.find("Analytics progression ");
        if (at != std::string::npos) progression.push_back(line.text.substr(at + 22));
    }
    EXPECT_EQ(progression, expected);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// A round the bot cannot win (level 1 with its targets lifted far above the floor) is given up
// past its limit as a player gives up: the thumb off the joystick, the back key to the home
// screen, LEVELS and the next level's button there; the run goes on with level 2.
TEST_F(AutoplayTest, ARoundThatCannotBeWonIsGivenUpAndTheRunGoesOnWithTheNextLevel) {
    run->gridHouseInLoop = true;
    run->giveUpAfter = 0.1f;
    HomeBot::AttachOnLoad(*engine);
    engine->SceneLoaded() += [](Scene&) {
        auto managers = FindObjectsOfType<LevelManager>();
        if (managers.empty() || managers.front()->level != 1) return;
        for (ItemTarget* target : FindObjectsOfType<ItemTarget>())
            target->transform().SetPosition(target->transform().Position() + Vector3(0, 30, 0));
    };
    // From the first scene, so that coming back to it shows the home screen.
    Boot();
    StepFrames(2);
    ASSERT_TRUE(log->Contains("start: Level_1 loop0"));
    const int targets = static_cast<int>(FindObjectsOfType<ItemTarget>().size());
    ASSERT_GT(targets, 0);
    ASSERT_TRUE(PlayRound()) << "the round was never given up";
    const AutoplayRun::Round given = run->Rounds().back();
    EXPECT_TRUE(given.givenUp);
    EXPECT_FALSE(given.won);
    EXPECT_EQ(given.level, 1);
    EXPECT_EQ(given.delivered, 0);
    EXPECT_EQ(given.targets, targets);
    const float limit = run->giveUpAfter * AutoplayRun::PlayTime(targets);
    EXPECT_GE(given.seconds, limit);
    EXPECT_LT(given.seconds, limit + 1) << "the back key took more than a second to leave the round";
    EXPECT_TRUE(log->Contains(
        fmt::format("autoplay: level 1 given up after {:.1f} s, delivered 0 of {}", given.seconds, targets)));

    for (int frame = 0; frame < 60 * 10 && !log->Contains("start: Level_2 loop0"); ++frame) StepFrames(1);
    ASSERT_TRUE(log->Contains("start: Level_2 loop0")) << "the run did not go on with level 2";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::LEVEL), 1) << "the level selector stores the level before";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::LOOPNUM), 0);
    GameplayManager* game = FindObjectOfType<GameplayManager>();
    ASSERT_NE(game, nullptr);
    for (int frame = 0; frame < 60 * 5 && !game->gameStarted; ++frame) StepFrames(1);
    EXPECT_TRUE(game->gameStarted) << "the bot did not start level 2";
    EXPECT_NE(run->Summary().find("0 lost, 1 given up"), std::string::npos) << run->Summary();
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
}  // namespace hh::test
