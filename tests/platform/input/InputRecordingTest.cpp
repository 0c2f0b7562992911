#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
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
            StepFrames(1);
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
    StepFrames(3);
    System().StartRecording();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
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
    EXPECT_EQ(Observe(30), original);
}

TEST_F(InputRecordingTest, AnUnreadableRecordingIsReportedAndGivesNothing) {
    EXPECT_FALSE(InputRecording::Load((dataDir / "missing.json").string()));
    EXPECT_TRUE(log->Contains("could not be opened"));
    struct Case {
        const char* text;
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
               "events[0]: key: expected a key name"}}) {
        std::string path = (dataDir / "bad.json").string();
        std::ofstream(path) << c.text;
        log->Clear();
        EXPECT_FALSE(InputRecording::Load(path)) << c.text;
        EXPECT_TRUE(log->Contains(c.error)) << c.text << ": " << testing::PrintToString(log->Errors());
        EXPECT_EQ(log->Errors().size(), 1u) << c.text;
    }
}

}  // namespace
}  // namespace hh
