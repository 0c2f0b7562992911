/*
 * Builds and tears down the bare engine each test runs on, and moves its time forward by hand.
 * SetUp resets the process-wide state (application, screen, random numbers, settings) before the
 * engine exists, so one test does not inherit it from another. Time passes through StepFrames,
 * which the other stepping methods call, so a run depends on frame counts and not on the machine's
 * speed.
 */
#include "tests/support/TestWorld.h"

#include <cmath>
#include <random>

#include "housegen/HouseProof.h"
#include "platform/app/EngineTypes.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"

namespace hh::test {

void TestWorld::SetUp() {
    std::random_device seed;
    dataDir = std::filesystem::temp_directory_path() / ("homeheist-test-" + std::to_string(seed()));
    std::filesystem::create_directories(dataDir);
    Application::Reset();
    Screen::width = 540;  // a render test may have left its own size
    Screen::height = 960;
    Application::persistentDataPath = dataDir.string();
    Debug::SetConsoleEnabled(std::getenv("HH_TEST_LOG") != nullptr);
    log = std::make_unique<LogCapture>();
    Random::InitState(1234);
    PlayerPrefs::Open((dataDir / "prefs.sqlite").string());
    RegisterEngineTypes();
    ProjectSettings().Apply();
    // Generated houses are proven by the game program itself, in a child process.
    HouseProof::gameExecutable = HH_GAME_EXECUTABLE;
    engine = std::make_unique<Engine>();
    AddEngineSystems(*engine);
}

void TestWorld::TearDown() {
    // The engine goes first, while the preferences and the log it may still use are open; the
    // folder goes last, once the preferences file in it is closed.
    engine.reset();
    PlayerPrefs::Close();
    log.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

void TestWorld::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine->Tick(frameTime);
}

void TestWorld::StepSeconds(float seconds) {
    // Part of a frame counts as a whole one: 2.93 s is 175.8 frames, so 176 run. The small
    // subtraction keeps float error from adding a frame when the quotient lands just above a whole
    // number, such as 33 for 0.55 s.
    StepFrames(static_cast<int>(std::ceil(seconds / frameTime - 1e-4f)));
}

bool TestWorld::StepUntil(const std::function<bool()>& done, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / frameTime); ++frame) {
        if (done()) return true;
        StepFrames(1);
    }
    return done();
}

void TestWorld::LoadScene(int buildIndex) {
    engine->RequestSceneLoad(buildIndex);
    StepFrames(1);
}

}  // namespace hh::test
