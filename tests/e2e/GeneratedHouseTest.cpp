#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "framework/LevelLoader.h"
#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "housegen/HouseGenerator.h"
#include "housegen/HouseLoading.h"
#include "housegen/HouseProof.h"
#include "housegen/HouseSlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {
namespace {

constexpr int levelSelector = 1;
constexpr int gameScene = 2;

// The shipped game with the bot, as `--autoplay` runs it.
class GeneratedHouseGame : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        run = AutoplayRun::Start(*engine);
        AutoplayBot::AttachOnLoad(*engine);
    }
    // The hand-made levels, as the first scene counts them; run after Boot().
    static int HandMadeLevels() {
        const LevelLoader* loader = FindObjectOfType<LevelLoader>();
        EXPECT_NE(loader, nullptr);
        return loader ? loader->levelsCount : 0;
    }

    Ref<AutoplayRun> run;
};

// One house of each difficulty, played in the game scene as a player gets it: the bot wins it.
TEST_F(GeneratedHouseGame, TheBotWinsAGeneratedHouseAtEachDifficulty) {
    struct Case {
        unsigned long long seed;
        int difficulty;
    };
    Boot();
    const int levels = HandMadeLevels();
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(fmt::format("house {} d{}", c.seed, c.difficulty));
        Random::InitState(c.seed);
        HousePlan plan = HouseGenerator::Plan(c.seed, c.difficulty);
        ASSERT_TRUE(HouseSlot::Keep(HouseSlot::Next(levels), c.seed, c.difficulty,
                                    HouseGenerator::Generate(c.seed, c.difficulty)));
        LoadScene(gameScene);
        ASSERT_TRUE(PlayingAHouse());
        size_t rounds = run->Rounds().size();
        int limit = static_cast<int>(60 * HouseLoading::TimeLimit(static_cast<int>(plan.items.size())));
        for (int frame = 0; frame < limit && run->Rounds().size() == rounds; ++frame) StepFrames(1);
        ASSERT_GT(run->Rounds().size(), rounds) << "the round did not end in time";
        EXPECT_TRUE(run->Rounds().back().won);
        EXPECT_EQ(run->Rounds().back().delivered, static_cast<int>(plan.items.size()));
    }
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// After the last hand-made level the loop goes on in generated houses: the loading scene proves
// one in a child process of the game, the game scene plays it as level 1 of loop 1, and analytics
// counts it as that level of that loop, once.
TEST_F(GeneratedHouseGame, AfterTheWrapTheNextLoopPlaysAProvenHouse) {
    Boot();
    PlayerPrefs::SetInt(PrefKeys::LEVEL, HandMadeLevels());
    PlayerPrefs::SetInt(PrefKeys::LOOPNUM, 1);
    log->Clear();
    LoadScene(gameScene);
    // The frame that goes to the proof wakes and draws one level, as any start of the scene does.
    for (int level = 2; level <= HandMadeLevels(); ++level)
        EXPECT_FALSE(GameObject::Find(fmt::format("Level_{}", level))) << "level " << level << " is awake";
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "HouseLoading") << "no proof before the house is offered";
    ASSERT_TRUE(StepUntilInRealTime(PlayingAHouse)) << "no house was proven";
    EXPECT_EQ(FindObjectOfType<LevelManager>()->level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(HouseSlot::HOUSE_SLOT), HouseSlot::Of(1, 1));
    EXPECT_TRUE(std::filesystem::exists(HouseSlot::File()));
    int starts = 0;
    for (const auto& line : log->Lines())
        starts += line.text.find("start: Level_1 loop1") != std::string::npos;
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(GameObject::Find("Level_1")) << "the hand-made level 1 shows beside the house";
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// The level selector's "Random house" button: a proven house in place of the next level, which the
// selector forgets again when it is shown next.
TEST_F(GeneratedHouseGame, TheRandomHouseButtonPlaysAProvenHouseInPlaceOfTheNextLevel) {
    // From the home screen, as a person goes there.
    Boot();
    Script().Key(KeyCode::Escape, 0, 0.05f);
    StepFrames(3);
    Press("LevelsButton");
    ASSERT_EQ(engine->ActiveScene().buildIndex, levelSelector);
    log->Clear();
    Press("RandomHouseButton");
    ASSERT_TRUE(StepUntilInRealTime(PlayingAHouse)) << "no house was proven";
    EXPECT_EQ(FindObjectOfType<LevelManager>()->level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(HouseSlot::HOUSE_REQUEST), 2);
    StepFrames(2);
    LoadScene(levelSelector);
    EXPECT_EQ(PlayerPrefs::GetInt(HouseSlot::HOUSE_SLOT), 0);
    LoadScene(gameScene);
    EXPECT_FALSE(PlayingAHouse()) << "the random house came back after the selector";
    EXPECT_TRUE(GameObject::Find("Level_1"));
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// A waiting house whose file is broken: one error line naming the file, and a new proof instead.
TEST_F(GeneratedHouseGame, ABrokenHouseFileIsReportedAndProvenAgain) {
    Boot();
    ASSERT_TRUE(
        HouseSlot::Keep(HouseSlot::Next(HandMadeLevels()), 5, 1, "{\"name\": \"House\", \"children\": ["));
    log->Clear();
    LoadScene(gameScene);
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "HouseLoading");
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors().front().find(HouseSlot::File().string()), std::string::npos)
        << log->Errors().front();
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

// When no proof can run, every seed is tried and dropped, and the player is back at the first
// scene after one line, not left on a loading bar.
TEST_F(GeneratedHouseGame, WithNoProofPossibleEverySeedIsDroppedAndThePlayerGoesBack) {
    Boot();
    HouseProof::gameExecutable = "/nonexistent/homeheist";
    PlayerPrefs::SetInt(PrefKeys::LEVEL, HandMadeLevels());
    PlayerPrefs::SetInt(PrefKeys::LOOPNUM, 1);
    log->Clear();
    LoadScene(gameScene);
    StepFrames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_EQ(log->Count("the bot won none of 12 houses; back to the first scene"), 1u);
    EXPECT_EQ(log->Count("dropped: the proof did not run"), 12u);
}

}  // namespace
}  // namespace hh::test
