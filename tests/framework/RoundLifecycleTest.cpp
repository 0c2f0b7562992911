/*
 * Runs complete rounds in a scene built in code and checks what each start, win and loss leaves
 * behind: events, log lines, saved progress, analytics and the visible panel. Play stores a level,
 * loads the scene and attaches the counters. The tests then call the gameplay manager or raise its
 * events. Saved progress outlives a scene load, so loading again acts as the next start of the
 * game. One test goes further and kills the process in the middle of a win, to see what had
 * reached the disk by then.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/GameEvents.h"
#include "framework/GameFlowService.h"
#include "framework/GameplayManager.h"
#include "framework/LevelManager.h"
#include "framework/SaveData.h"
#include "game/GameTypes.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/LocalSdks.h"
#include "platform/sdk/Sdk.h"
#include "tests/support/EventsFile.h"
#include "tests/support/RoundScene.h"
#include "tests/support/StopPoint.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

class RoundLifecycleTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
    }

    // A build list of one game scene with `levels` levels, loaded with `stored` as the saved level.
    void Play(int levels, int stored) {
        engine->SetBuildList(
            {std::make_shared<CodeScene>("Game", [levels] { test::BuildRoundScene(levels); })});
        // The level is stored before the load, because the scene chooses its level and reports the
        // start while it loads. Listeners can only follow after it, since the service they hang on
        // comes with the scene.
        SaveData::Instance().SetLevel(stored);
        LoadScene(0);
        GameEvents& events = GameFlowService::Instance->gameEvents.Require();
        events.OnGameStarted.AddListener([this] { ++started; });
        events.OnPlayerWon.AddListener([this] { ++won; });
        events.OnPlayerLost.AddListener([this] { ++lost; });
    }

    // "status text" of every analytics event so far.
    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const auto& event : test::ReadEvents(dataDir))
            reports.push_back(event["status"].get<std::string>() + " " + event["text"].get<std::string>());
        return reports;
    }

    // A panel that is switched off is not found by name, so a non-null result means visible.
    bool Shown(const char* panel) const { return GameObject::Find(panel) != nullptr; }

    int started = 0, won = 0, lost = 0;
};

TEST_F(RoundLifecycleTest, BeforeTheFirstFrameTheClockRunsAtSixtyFramesAndTimeScaleOne) {
    // Both values start out wrong on purpose, so the expected 60 and 1 must have been set by the
    // game.
    Time::timeScale = 0.25f;
    Application::targetFrameRate = -1;
    Play(2, 0);
    GameplayManager::Instance();
    StepFrames(1);
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_EQ(Time::timeScale, 1);
}

// Starting has no guard against repetition: two calls raise two events and write two log lines.
// Ending a round, in contrast, counts once.
TEST_F(RoundLifecycleTest, StartGameRaisesTheStartAndShowsTheHudOnEveryCall) {
    Play(2, 0);
    GameplayManager& gameplay = GameplayManager::Instance();
    gameplay.StartGame();
    gameplay.StartGame();
    EXPECT_TRUE(gameplay.gameStarted);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(log->Count("Game Started!"), 2u);
    EXPECT_TRUE(Shown("Hud"));
    EXPECT_FALSE(Shown("Start"));
}

TEST_F(RoundLifecycleTest, AWinEndsTheRoundOnceReportsSavesAndShowsTheWinPanel) {
    Play(3, 1);
    GameplayManager& gameplay = GameplayManager::Instance();
    gameplay.EndGame(true);
    gameplay.EndGame(true);
    // Once the win is in, a further loss or end event must not move the counters, the log or the
    // saved level.
    GameFlowService::Instance->gameEvents->lose();
    GameFlowService::Instance->gameEvents->End();
    EXPECT_TRUE(gameplay.gameIsOver);
    EXPECT_EQ(log->Count("End Game [win:True]"), 1u);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 0);
    // A stored 1 means that level 2 was played, so the win stores 2. It is not the last of 3
    // levels, so the loop count stays at 0.
    EXPECT_EQ(SaveData::Instance().GetLevel(), 2);
    EXPECT_EQ(SaveData::Instance().GetLoopNum(), 0);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"start Level_2 loop0", "complete Level_2 loop0"}));
    EXPECT_TRUE(Shown("Win"));
    // The panels exclude each other: with "Win" visible, the other three must be hidden.
    for (const char* hidden : {"Start", "Hud", "Lose"}) EXPECT_FALSE(Shown(hidden)) << hidden;
}

TEST_F(RoundLifecycleTest, ALossReportsTheStoredLevelPlusOneAndStoresNothing) {
    Play(3, 2);
    GameplayManager::Instance().EndGame(false);
    // The loss has closed the round, so this win must neither be counted nor saved.
    GameplayManager::Instance().EndGame(true);
    EXPECT_EQ(log->Count("End Game [win:False]"), 1u);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(won, 0);
    EXPECT_EQ(SaveData::Instance().GetLevel(), 2);
    // The stored 2 is reported as level 3 both at the start and at the failure, and it stays 2, so
    // the same level comes up again.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"start Level_3 loop0", "fail Level_3 loop0"}));
    EXPECT_TRUE(Shown("Lose"));
    EXPECT_FALSE(Shown("Win"));
}

TEST_F(RoundLifecycleTest, WinningTheLastLevelRaisesTheLoopAndALossAfterTheWrapReportsStageNPlusOne) {
    Play(3, 2);
    GameplayManager::Instance().EndGame(true);
    // The stored level goes to 3 and is not reset to 0. The wrap happens at the next load, which
    // picks level 1 in loop 1.
    EXPECT_EQ(SaveData::Instance().GetLevel(), 3);
    EXPECT_EQ(SaveData::Instance().GetLoopNum(), 1);
    LoadScene(0);
    EXPECT_EQ(LevelManager::Instance().level, 1);
    GameFlowService::Instance->gameEvents->lose();
    EXPECT_EQ(SaveData::Instance().GetLevel(), 3);
    // The two lines after the reload differ: the start names the level in play, 1, while the
    // failure names the stored level plus one, 3 + 1 = 4.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"start Level_3 loop0", "complete Level_3 loop0",
                                                   "start Level_1 loop1", "fail Level_4 loop1"}));
}

// The shipped backend, stopping the process right after it has written the "complete" line.
class StopAfterComplete : public LocalAnalytics {
public:
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression) override {
        // The line is written first and the process stops after it, so the event is already in the
        // file when the run ends.
        LocalAnalytics::NewProgressionEvent(status, progression);
        if (status == ProgressionStatus::Complete) test::StopHere();
    }
};

// Level 2 of 3, and level 3, after which the loop count goes up with the stored level: the game
// that starts again after the kill goes on with the next level (of the next loop), and reports
// nothing twice.
TEST_F(RoundLifecycleTest, AKillRightAfterTheWinIsReportedOrAnnouncedKeepsTheWonLevelAndLoop) {
    // The two moments at which the run is cut off: just after the analytics line, or on entering a
    // win listener.
    enum class Point { CompleteLine, OnPlayerWon };
    struct Case {
        int stored;
        Point point;
        int loop;
        const char* next;
    };
    for (const Case& c : {Case{1, Point::CompleteLine, 0, "start Level_3 loop0"},
                          Case{1, Point::OnPlayerWon, 0, "start Level_3 loop0"},
                          Case{2, Point::CompleteLine, 1, "start Level_1 loop1"},
                          Case{2, Point::OnPlayerWon, 1, "start Level_1 loop1"}}) {
        const Point point = c.point;
        SCOPED_TRACE(fmt::format("level {} of 3, {}", c.stored + 1,
                                 point == Point::CompleteLine ? "complete line" : "OnPlayerWon"));
        // The events file and the loop count are cleared for each case, so that nothing from the
        // case before can satisfy the checks.
        std::filesystem::remove(dataDir / "events.jsonl");
        SaveData::Instance().SaveLoopNum(0);
        Play(3, c.stored);
        const std::string store = PlayerPrefs::Path();
        // The store is closed here while the run to be killed opens its own. It is opened again
        // afterwards, so the checks read what was really saved and not values left in memory.
        PlayerPrefs::Close();
        const bool stopped = test::KillAtStopPoint([&] {
            PlayerPrefs::Open(store);
            if (point == Point::CompleteLine) Sdk::SetAnalytics(std::make_unique<StopAfterComplete>());
            // This listener is added for both points. In the CompleteLine cases the process is
            // gone before it is reached, since the line is written ahead of the event.
            GameFlowService::Instance->gameEvents->OnPlayerWon.AddListener([] { test::StopHere(); });
            GameplayManager::Instance().EndGame(true);
        });
        // If the run ended without reaching a stop point, the checks below would say nothing about
        // a kill.
        ASSERT_TRUE(stopped);
        PlayerPrefs::Open(store);
        // Progress must already be saved at the earlier of the two points, so saving has to come
        // before the report.
        EXPECT_EQ(SaveData::Instance().GetLevel(), c.stored + 1);
        EXPECT_EQ(SaveData::Instance().GetLoopNum(), c.loop);
        // The line says loop0 even after the last level, when the stored count is already 1: it
        // names the loop in which the level was played.
        EXPECT_EQ(Reports().back(), fmt::format("complete Level_{} loop0", c.stored + 1));
        LoadScene(0);
        // The newest line must be the start of the next level. A repeated "complete" line in its
        // place would fail here.
        EXPECT_EQ(Reports().back(), c.next);
    }
}

TEST_F(RoundLifecycleTest, WithoutTheFlowServiceTheManagerSaysSoAndStartGameStillShowsTheHud) {
    // The second argument builds the round scene without the flow service.
    engine->SetBuildList({std::make_shared<CodeScene>("Game", [] { test::BuildRoundScene(1, false); })});
    LoadScene(0);
    EXPECT_EQ(log->Count("Game flow service is missing"), 1u);
    GameplayManager::Instance().StartGame();
    // The message appears once during the load and once more for StartGame, which goes on to write
    // its log line and show the HUD although there is no event to raise.
    EXPECT_EQ(log->Count("Game flow service is missing"), 2u);
    EXPECT_TRUE(log->Contains("Game Started!"));
    EXPECT_TRUE(Shown("Hud"));
}

}  // namespace
