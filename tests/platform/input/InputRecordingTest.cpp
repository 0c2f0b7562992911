/*
 * Records input over a stretch of frames, takes the recording through a JSON file and replays it,
 * and expects game code to see the same thing frame by frame. Decisions the game made travel with
 * the events and are handed back with their distance from the current frame. Damaged files go
 * through the same loader, which must return nothing and log one error that names the faulty
 * entry. Recording and replay both run on the engine's own InputSystem, so a test stops the one
 * before it starts the other.
 */
#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

namespace hh {
namespace {

class InputRecordingTest : public test::TestWorld {
protected:
    InputSystem& System() { return *engine->GetSystem<InputSystem>(); }

    // What game code sees of the input in each of `frames` frames.
    std::vector<std::string> Observe(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            // The frame is stepped first, since queued input reaches game code only when a frame
            // takes it in.
            StepFrames(1);
            // A frame in which Space goes down with no finger or button held reads
            // "truetrue0false", so two runs can be compared as plain text.
            std::string frame =
                fmt::format("{}{}{}{}", Input::GetKeyDown(KeyCode::Space), Input::GetKey(KeyCode::Space),
                            Input::TouchCount(), Input::GetMouseButton(0));
            // The mouse stays where the last session left it; while a finger is down it follows it.
            for (const Touch& touch : Input::Touches())
                frame += fmt::format(" {},{}", touch.position.x, touch.position.y);
            seen.push_back(frame);
        }
        return seen;
    }
};

TEST_F(InputRecordingTest, AReplayFromFileReproducesWhatTheFramesSaw) {
    // The recording starts some frames into the run and the replay starts later still, which shows
    // that recorded frames count from the start and not from the engine's first frame.
    StepFrames(3);
    System().StartRecording();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    // The key goes down through an SDL event while the rest comes from the script, so both ways in
    // must end up in the recording.
    System().HandleEvent(key);
    System().Script().Drag({50, 60}, {250, 460}, 0.2f, 0.05f);
    System().Script().KeyUp(KeyCode::Space, 0.1f);
    std::vector<std::string> original = Observe(30);
    InputRecording recording = System().StopRecording();
    ASSERT_FALSE(recording.entries.empty());

    std::string path = (dataDir / "replay.json").string();
    ASSERT_TRUE(recording.Save(path));
    auto loaded = InputRecording::Load(path);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->entries.size(), recording.entries.size());
    StepFrames(5);
    System().Script().Play(*loaded);
    // The same number of frames is watched again, and the release of the key and the end of the
    // drag both fall within it.
    EXPECT_EQ(Observe(30), original);
}

// A decision the game made while recording comes back in the replay's frame that read the same
// input, after a trip through the file with the run's files and version.
TEST_F(InputRecordingTest, ARecordedDecisionComesBackInTheFrameItWasMadeIn) {
    StepFrames(2);
    System().StartRecording();
    StepFrames(3);
    System().RecordDecision("door", {{"open", true}});
    StepFrames(2);
    InputRecording recording = System().StopRecording();
    // The file's text is put into the recording by hand, to show that it survives saving and
    // loading.
    recording.files["slot.txt"] = "kept\n";
    std::string path = (dataDir / "replay.json").string();
    ASSERT_TRUE(recording.Save(path));
    auto loaded = InputRecording::Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->version, InputRecording::currentVersion);
    EXPECT_EQ(loaded->files, recording.files);
    EXPECT_EQ(loaded->source, path);

    StepFrames(4);
    ScriptedInput& script = System().Script();
    script.Play(*loaded);
    EXPECT_TRUE(script.ReplaysDecisions());
    std::vector<long long> away;
    // The decision was made after three recorded frames, so the third replayed frame is 0 frames
    // away, the first is 2 ahead and the fifth is 2 past.
    for (int frame = 0; frame < 5; ++frame) {
        StepFrames(1);
        auto next = script.NextDecision("door");
        // Looking does not use the decision up. It stays on offer, even after its frame has
        // passed, until it is taken.
        ASSERT_TRUE(next);
        EXPECT_EQ(next->value, nlohmann::json({{"open", true}}));
        away.push_back(next->framesAway);
    }
    EXPECT_EQ(away, (std::vector<long long>{2, 1, 0, -1, -2}));
    EXPECT_FALSE(script.NextDecision("window"));
    // Taking it removes it, and as it was the only one of that name, the next look finds nothing.
    script.TakeDecision("door");
    EXPECT_FALSE(script.NextDecision("door"));
}

TEST_F(InputRecordingTest, AnUnreadableRecordingIsReportedAndGivesNothing) {
    EXPECT_FALSE(InputRecording::Load((dataDir / "missing.json").string()));
    EXPECT_TRUE(log->Contains("could not be opened"));
    struct Case {
        const char* text;
        // This is only a part of the expected message, usually the path to the faulty entry and
        // the reason it was refused.
        const char* error;
    };
    for (const Case& c :
         {Case{"[1, 2]", "expected an object"},
          Case{"{\"events\": [{\"frame\": 0, \"type\": \"KeyDown\", "
               "\"key\": \"Space\"}, {\"frame\": 1, \"type\": \"Jump\"}]}",
               "events[1]"},
          Case{"{\"events\": [{\"type\": \"KeyDown\"}]}", "events[0]"},
          // Numbers past their field's range (1e300 converted to int is undefined).
          Case{R"({"events": [{"frame": 0, "type": "MouseDown", "button": 1e300}]})",
               "events[0]: button: expected a number from 0 to 4"},
          Case{R"({"events": [{"frame": 0, "type": "FingerDown", "finger": -1e300}]})",
               "events[0]: finger: expected a number from"},
          Case{R"({"events": [{"frame": 0, "type": "MouseDown", "button": 1.5}]})",
               "events[0]: button: expected a whole number"},
          Case{R"({"events": [{"frame": 0, "type": "MouseMove", "x": 1e300}]})",
               "events[0]: x: expected a number from"},
          Case{R"({"events": [{"frame": -1, "type": "KeyDown"}]})", "events[0]: frame: expected"},
          Case{R"({"events": [{"frame": 0.5, "type": "KeyDown"}]})",
               "events[0]: frame: expected a whole number"},
          Case{R"({"frames": -3, "events": []})", "frames: expected a number from 0"},
          Case{R"({"prefs": {"Level": "two"}, "events": []})", "Level: expected a number"},
          Case{R"({"events": [{"frame": 0, "type": "KeyDown", "key": 7}]})",
               "events[0]: key: expected a key name"},
          Case{R"({"version": 3, "events": []})", "version: expected a number from 1 to 2"},
          Case{R"({"events": [], "decisions": [{"frame": 2, "value": 1}]})",
               "decisions[0]: expected \"frame\", \"name\" and \"value\""},
          Case{R"({"events": [], "decisions": {}})", "decisions: expected an array"},
          // A file a replay restores stays in the data folder.
          Case{R"({"events": [], "files": {"../prefs.sqlite": ""}})",
               "files: \"../prefs.sqlite\": expected a plain file name"},
          Case{R"({"events": [], "files": {"house.json": 1}})", "files: house.json: expected a text"}}) {
        std::string path = (dataDir / "bad.json").string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the loader opens the file. Each case overwrites the one before.
        std::ofstream(path) << c.text;
        // Errors of the previous case would otherwise be counted with this one's.
        log->Clear();
        EXPECT_FALSE(InputRecording::Load(path)) << c.text;
        EXPECT_TRUE(log->Contains(c.error)) << c.text << ": " << testing::PrintToString(log->Errors());
        // Loading gives up at the first fault, or at least reports it once, so that one bad entry
        // does not flood the log.
        EXPECT_EQ(log->Errors().size(), 1u) << c.text;
    }
}

}  // namespace
}  // namespace hh
