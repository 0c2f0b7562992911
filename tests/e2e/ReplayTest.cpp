#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "autoplay/GridBot.h"
#include "autoplay/HomeBot.h"
#include "framework/LevelManager.h"
#include "framework/PrefKeys.h"
#include "game/GameSetup.h"
#include "heist/ItemData.h"
#include "housegen/HouseProof.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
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
    AutoplayRun::Round current;
    // Every scene loaded, with the frame it loaded in.
    std::vector<std::pair<std::string, int64_t>> loads;
};

// A run recorded from the first scene on, then replayed in a fresh engine on fresh progress.
class ReplayTest : public HomeownerGame {
protected:
    InputSystem& Input() { return *engine->GetSystem<InputSystem>(); }

    void Begin(const std::string& prefix) {
        run = AutoplayRun::Start(*engine);
        run->prefix = prefix;
        loads.clear();
        engine->SceneLoaded() += [this, start = Time::frameCount](Scene& scene) {
            loads.emplace_back(scene.name, Time::frameCount - start);
        };
        Boot();
    }
    // The progress of the last heist level won: the next loop plays generated houses.
    static std::map<std::string, int> AtTheWrap() {
        std::map<std::string, int> progress{{PrefKeys::LEVEL, HeistLevelCount().value_or(0)},
                                            {PrefKeys::LOOPNUM, 1}};
        for (const auto& [key, value] : progress) PlayerPrefs::SetInt(key, value);
        return progress;
    }
    EndState Capture() {
        EndState state;
        state.loads = loads;
        state.current = run->Current();
        auto managers = FindObjectsOfType<LevelManager>();
        state.level = managers.empty() ? 0 : managers.front()->level;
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
    // Saves the recording, starts a fresh world and reads the file back there.
    std::optional<InputRecording> InAFreshWorld(const InputRecording& recording) {
        std::string path = (dataDir / "run.json").string();
        EXPECT_TRUE(recording.Save(path));
        std::string text = (std::stringstream() << std::ifstream(path).rdbuf()).str();
        TearDown();
        SetUp();
        std::string copy = (dataDir / "run.json").string();
        std::ofstream(copy) << text;
        auto loaded = InputRecording::Load(copy);
        EXPECT_TRUE(loaded);
        return loaded;
    }
    // Plays the recording back from its progress for as many frames, as `--replay` does.
    EndState PlayBack(const InputRecording& loaded) {
        for (const auto& [key, value] : loaded.prefs) PlayerPrefs::SetInt(key, value);
        Input().Script().Play(loaded);
        const int64_t start = Time::frameCount;
        Begin("replay");
        StepFrames(static_cast<int>(loaded.frames - (Time::frameCount - start)));
        return Capture();
    }
    EndState Replay(const InputRecording& recording) {
        auto loaded = InAFreshWorld(recording);
        return loaded ? PlayBack(*loaded) : EndState{};
    }
    static void ExpectSameRound(const AutoplayRun::Round& replayed, const AutoplayRun::Round& recorded) {
        EXPECT_EQ(replayed.level, recorded.level);
        EXPECT_EQ(replayed.won, recorded.won);
        EXPECT_FLOAT_EQ(replayed.seconds, recorded.seconds);
        EXPECT_EQ(replayed.delivered, recorded.delivered);
        EXPECT_EQ(replayed.takenBack, recorded.takenBack);
        EXPECT_EQ(replayed.gridHouse, recorded.gridHouse);
        EXPECT_EQ(replayed.placed, recorded.placed);
    }
    static void ExpectSame(const EndState& replayed, const EndState& recorded) {
        EXPECT_EQ(replayed.loads, recorded.loads);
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
        for (size_t i = 0; i < recorded.rounds.size(); ++i)
            ExpectSameRound(replayed.rounds[i], recorded.rounds[i]);
        ExpectSameRound(replayed.current, recorded.current);
    }

    Ref<AutoplayRun> run;
    std::vector<std::pair<std::string, int64_t>> loads;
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

// In the loop after the wrap the loading scene proves a house in child processes, in real time,
// and the game scene plays it. The replay proves nothing: it loads the house the run kept in the
// frame the run loaded it, and the bot's touches in the house reach the same end.
TEST_F(ReplayTest, ARecordedRunIntoAGeneratedHouseReplaysToTheSameEnd) {
    const std::map<std::string, int> progress = AtTheWrap();
    Input().StartRecording();
    AutoplayBot::AttachOnLoad(*engine);
    Begin("autoplay");
    ASSERT_TRUE(StepUntilInRealTime(PlayingAHouse)) << "no house was proven";
    for (int frame = 0; frame < 60 * 60 && run->Current().delivered == 0; ++frame) StepFrames(1);
    StepSeconds(2);
    InputRecording recording = Input().StopRecording();
    recording.prefs = progress;
    EndState recorded = Capture();
    ASSERT_GE(recorded.current.delivered, 1) << "the bot delivered nothing in a minute";
    ASSERT_EQ(recording.decisions.size(), 1u);

    EndState replayed = Replay(recording);
    EXPECT_TRUE(PlayingAHouse());
    ExpectSame(replayed, recorded);
    EXPECT_TRUE(log->Contains("as the recorded run kept it"));
    EXPECT_FALSE(log->Contains("proven: the bot won it")) << "the replay proved a house again";
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

// A recording whose loading decision is missing or does not fit what the replay reaches: one line
// names the file and what is wrong, the replay stops, and the loading goes on as in a run (here no
// proof can run, so it gives up and goes back). A recording from before the loading's decisions
// were kept goes on as in a run with no line.
TEST_F(ReplayTest, ABrokenOrMismatchingRecordedHouseStopsTheReplayAndTheGameGoesOn) {
    struct Case {
        const char* name;
        nlohmann::json decision;  // null: none
        const char* error;        // null: no replay error; the file is of the first version
    };
    const nlohmann::json house = {{"name", "House"}, {"children", nlohmann::json::array()}};
    const std::vector<Case> cases{
        {"first version", nullptr, nullptr},
        {"none recorded", nullptr, "the run recorded no house for level 1 of loop 1"},
        {"another slot",
         {{"frame", 30},
          {"value", {{"slot", 1002}, {"seed", 1}, {"difficulty", 1}, {"house", house.dump()}}}},
         "the next recorded house stands for level 2 of loop 1, the replay loads level 1 of loop 1"},
        {"gone by",
         {{"frame", 0}, {"value", {{"slot", 1001}, {"seed", 1}, {"difficulty", 1}, {"house", house.dump()}}}},
         "frames before the replay reached the loading"},
        {"not a level",
         {{"frame", 20},
          {"value", {{"slot", 1001}, {"seed", 1}, {"difficulty", 1}, {"house", "{\"name\": "}}}},
         "the recorded house for level 1 of loop 1 is not a level"},
        {"no house", {{"frame", 20}, {"value", {{"slot", 1001}, {"seed", 1}}}}, "has no house"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputRecording recording;
        recording.frames = 40;
        recording.prefs = AtTheWrap();
        if (!c.decision.is_null())
            recording.decisions.push_back(
                {c.decision["frame"].get<long long>(), "house", c.decision["value"]});
        auto loaded = InAFreshWorld(recording);
        ASSERT_TRUE(loaded);
        if (!c.error) {
            // As written before there was a version: no "version", no "decisions", no "files".
            nlohmann::json file = nlohmann::json::parse(std::ifstream(loaded->source));
            for (const char* key : {"version", "decisions", "files"}) file.erase(key);
            std::ofstream(loaded->source) << file.dump();
            loaded = InputRecording::Load(loaded->source);
            ASSERT_TRUE(loaded);
            ASSERT_EQ(loaded->version, 1);
        }
        HouseProof::gameExecutable = "/nonexistent/homeheist";
        PlayBack(*loaded);
        std::vector<std::string> replayErrors;
        for (const std::string& error : log->Errors())
            if (error.find("Replay ") != std::string::npos) replayErrors.push_back(error);
        if (!c.error) {
            EXPECT_TRUE(replayErrors.empty()) << replayErrors.front();
        } else {
            ASSERT_EQ(replayErrors.size(), 1u);
            EXPECT_NE(replayErrors.front().find(loaded->source), std::string::npos) << replayErrors.front();
            EXPECT_NE(replayErrors.front().find(c.error), std::string::npos) << replayErrors.front();
            EXPECT_NE(replayErrors.front().find("the replay stops"), std::string::npos)
                << replayErrors.front();
        }
        EXPECT_TRUE(log->Contains("the bot won none of 12 houses"))
            << "the loading did not go on as in a run";
    }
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
