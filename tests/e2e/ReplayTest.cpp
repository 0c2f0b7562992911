#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "autoplay/GridBot.h"
#include "autoplay/HomeBot.h"
#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "heist/ItemData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/HomeownerGame.h"

namespace hh::test {
namespace {

// What a replay must reproduce: the level, the stored progress, the items' states, every
// object's position and the rounds as the run reported them.
struct EndState {
    int level = 0;
    int storedLevel = 0;
    int storedLoop = 0;
    std::vector<int> items;
    std::vector<std::pair<std::string, Vector3>> positions;
    std::vector<AutoplayRun::Round> rounds;
};

// A run recorded from the first scene on, then replayed in a fresh engine on fresh progress.
class ReplayTest : public HomeownerGame {
protected:
    InputSystem& Input() { return *engine->GetSystem<InputSystem>(); }

    void Begin(const std::string& prefix) {
        run = AutoplayRun::Start(*engine);
        run->prefix = prefix;
        Boot();
    }
    EndState Capture() {
        EndState state;
        state.level = FindObjectsOfType<LevelManager>().front()->level;
        state.storedLevel = PlayerPrefs::GetInt(PrefKeys::LEVEL);
        state.storedLoop = PlayerPrefs::GetInt(PrefKeys::LOOPNUM);
        for (ItemData* item : FindObjectsOfType<ItemData>())
            state.items.push_back(static_cast<int>(item->state));
        // The bot is no part of what a replay reproduces: it only touched the screen.
        for (Transform* transform : FindObjectsOfType<Transform>()) {
            GameObject& object = transform->gameObject();
            if (object.GetComponent<AutoplayBot>() || object.GetComponent<GridBot>() ||
                object.GetComponent<HomeBot>())
                continue;
            state.positions.emplace_back(transform->gameObject().name, transform->Position());
        }
        state.rounds = run->Rounds();
        return state;
    }
    // Saves the recording, starts a fresh world and plays the file back for as many frames.
    EndState Replay(const InputRecording& recording) {
        std::string path = (dataDir / "run.json").string();
        EXPECT_TRUE(recording.Save(path));
        std::string text = (std::stringstream() << std::ifstream(path).rdbuf()).str();
        TearDown();
        SetUp();
        std::string copy = (dataDir / "run.json").string();
        std::ofstream(copy) << text;
        auto loaded = InputRecording::Load(copy);
        EXPECT_TRUE(loaded);
        if (!loaded) return {};
        Input().Script().Play(*loaded);
        const int64_t start = Time::frameCount;
        Begin("replay");
        StepFrames(static_cast<int>(loaded->frames - (Time::frameCount - start)));
        return Capture();
    }
    static void ExpectSame(const EndState& replayed, const EndState& recorded) {
        EXPECT_EQ(replayed.level, recorded.level);
        EXPECT_EQ(replayed.storedLevel, recorded.storedLevel);
        EXPECT_EQ(replayed.storedLoop, recorded.storedLoop);
        EXPECT_EQ(replayed.items, recorded.items);
        ASSERT_EQ(replayed.positions.size(), recorded.positions.size());
        for (size_t i = 0; i < recorded.positions.size(); ++i) {
            SCOPED_TRACE(recorded.positions[i].first);
            EXPECT_EQ(replayed.positions[i].first, recorded.positions[i].first);
            EXPECT_LT(glm::distance(replayed.positions[i].second, recorded.positions[i].second), 1e-3f);
        }
        ASSERT_EQ(replayed.rounds.size(), recorded.rounds.size());
        for (size_t i = 0; i < recorded.rounds.size(); ++i) {
            EXPECT_EQ(replayed.rounds[i].level, recorded.rounds[i].level);
            EXPECT_EQ(replayed.rounds[i].won, recorded.rounds[i].won);
            EXPECT_FLOAT_EQ(replayed.rounds[i].seconds, recorded.rounds[i].seconds);
            EXPECT_EQ(replayed.rounds[i].delivered, recorded.rounds[i].delivered);
            EXPECT_EQ(replayed.rounds[i].takenBack, recorded.rounds[i].takenBack);
            EXPECT_EQ(replayed.rounds[i].gridHouse, recorded.rounds[i].gridHouse);
            EXPECT_EQ(replayed.rounds[i].placed, recorded.rounds[i].placed);
        }
    }

    Ref<AutoplayRun> run;
};

// The bot wins a round against the homeowner and presses Continue; the replay, with no bot,
// reaches the same end and reports the same round.
TEST_F(ReplayTest, ARecordedBotRunReplaysToTheSameEnd) {
    Input().StartRecording();
    AutoplayBot::AttachOnLoad(*engine);
    Begin("autoplay");
    for (int frame = 0; frame < 60 * 240 && run->Rounds().empty(); ++frame) StepFrames(1);
    ASSERT_EQ(run->Rounds().size(), 1u);
    StepSeconds(6);  // the win panel, Continue, and the next round's start
    InputRecording recording = Input().StopRecording();
    EndState recorded = Capture();
    ASSERT_TRUE(recorded.rounds.front().won);
    ASSERT_EQ(recorded.storedLevel, 1);

    EndState replayed = Replay(recording);
    ExpectSame(replayed, recorded);
    EXPECT_TRUE(log->Contains("replay: level 1 won in"));
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// From the game's first level the back key goes home and GRID HOUSE leads in; the bot furnishes
// the house, HOME and Play lead back to the level. The replay ends there too, with the same round.
TEST_F(ReplayTest, ARecordedRunThroughTheGridHouseReplaysToTheSameEnd) {
    Input().StartRecording();
    GridBot::AttachOnLoad(*engine);
    HomeBot::AttachOnLoad(*engine);
    Begin("autoplay");
    StepFrames(2);
    Script().Key(KeyCode::Escape, 0, 0.05f);
    StepFrames(3);
    Press("GridHouseButton");
    ASSERT_EQ(engine->ActiveScene().name, "GridHouse");
    for (int frame = 0; frame < 60 * 120 && run->Rounds().empty(); ++frame) StepFrames(1);
    ASSERT_EQ(run->Rounds().size(), 1u) << "the grid house was not furnished within two simulated minutes";
    for (int frame = 0; frame < 60 * 10 && FindObjectsOfType<LevelManager>().empty(); ++frame) StepFrames(1);
    ASSERT_FALSE(FindObjectsOfType<LevelManager>().empty()) << "HOME and Play never led back to the game";
    StepSeconds(1);
    InputRecording recording = Input().StopRecording();
    EndState recorded = Capture();
    ASSERT_TRUE(recorded.rounds.front().gridHouse && recorded.rounds.front().won);

    EndState replayed = Replay(recording);
    ExpectSame(replayed, recorded);
    EXPECT_TRUE(log->Contains("replay: grid house won in"));
    EXPECT_FALSE(FindObjectsOfType<LevelManager>().empty());
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// A person's run, as touches: the start panel, then the joystick pushed about; the replay moves
// the player and everything he pushed the same way.
TEST_F(ReplayTest, ARecordedRunOfTouchesReplaysToTheSameEnd) {
    Input().StartRecording();
    Begin("autoplay");
    StepFrames(2);
    Press("StartPanel");
    const Vector2 thumb{270, 300};
    Script().Drag(thumb, thumb + Vector2(-60, 80), 0.3f, 0, 0, false);
    Script().FingerMove(0, thumb + Vector2(40, 90), 2);
    Script().FingerMove(0, thumb + Vector2(80, 0), 3.5f);
    Script().FingerUp(0, thumb + Vector2(80, 0), 5);
    StepSeconds(6);
    InputRecording recording = Input().StopRecording();
    EndState recorded = Capture();
    auto player = std::find_if(recorded.positions.begin(), recorded.positions.end(),
                               [](const auto& entry) { return entry.first == "Player"; });
    ASSERT_NE(player, recorded.positions.end());
    EXPECT_GT(glm::distance(player->second, Vector3(0, 0, -2.5f)), 1) << "the touches moved the player";

    ExpectSame(Replay(recording), recorded);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

}  // namespace
}  // namespace hh::test
