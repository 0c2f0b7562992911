/*
 * Runs the whole Host inside the test process, headless and from a made-up command line, and
 * checks what it leaves behind: exit code, log lines, screenshots, stored preferences and input
 * recordings. Most runs show one red cube built in code; the background test uses a probe object
 * that sends the app away and lets a second thread bring it back. Runs keep their data in randomly
 * named temporary folders. The argv pointers refer to the argument strings, so the list of strings
 * must be complete before they are taken and must outlive the run.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/app/Host.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace hh::test {
namespace {

// A red cube filling the middle of the view.
void RedCubeScene() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition({0, 0, -3});
    // Pixel checks below rely on this black: the cube is told from it by its red, and the toolbar
    // by any change.
    camera->AddComponent<Camera>()->backgroundColor = Color::Black();
    auto* cube = GameObject::Create("Cube")->AddComponent<MeshRenderer>();
    cube->mesh = Mesh::Primitive(PrimitiveType::Cube);
    cube->materials = {Material::Create(Color::Red())};
}

// A temporary data folder with a shots/ folder for one run of the host.
class HostRun {
public:
    HostRun() {
        std::random_device seed;
        // The random number keeps this folder apart from those of other runs. It is only named
        // here, not created.
        folder = std::filesystem::temp_directory_path() / ("homeheist-host-" + std::to_string(seed()));
    }
    ~HostRun() {
        // With an error code, a missing folder or a failed removal does not throw out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Runs the red cube scene headless with these options after the data and output folders.
    int Run(std::vector<std::string> options) {
        std::vector<std::string> args = {"homeheist",     "--headless", "--data",
                                         folder.string(), "--out",      Shots().string()};
        // The test's options follow the fixed ones, and the strings do not change after this line,
        // so the pointers taken below stay valid.
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        GameDefinition game;
        game.buildList = [] {
            return std::vector<std::shared_ptr<SceneSource>>{
                std::make_shared<CodeScene>("Cube", RedCubeScene)};
        };
        Host host;
        return host.Run(static_cast<int>(argv.size()), argv.data(), game);
    }
    std::filesystem::path Shots() const { return folder / "shots"; }
    // The RGBA pixels of a written screenshot, rows from the top.
    std::vector<unsigned char> Read(const std::string& name, int& width, int& height) const {
        int channels = 0;
        // The 4 asks for four channels whatever the file holds, so the pixel at column x and row y
        // starts at (y * width + x) * 4.
        unsigned char* pixels = stbi_load((Shots() / name).c_str(), &width, &height, &channels, 4);
        // An empty result tells the caller that the file is missing or cannot be decoded.
        if (!pixels) return {};
        // Copied so that the decoder's buffer can be freed here; the size is computed in size_t to
        // keep the product out of int.
        std::vector<unsigned char> copy(pixels, pixels + static_cast<size_t>(width) * height * 4);
        stbi_image_free(pixels);
        return copy;
    }

private:
    std::filesystem::path folder;
};

TEST(HostTest, HeadlessRunWritesNumberedScreenshotsAndEachSceneStartAtTheAskedScale) {
    LogCapture log;
    HostRun run;
    ASSERT_EQ(
        run.Run({"--frames", "5", "--screenshot-every", "2", "--screenshot-scale", "2", "--size", "60x100"}),
        0);

    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(run.Shots()))
        written.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(written.begin(), written.end());
    // Five frames with a shot every second one give frames 2 and 4; the third file is the shot of
    // the scene's start.
    EXPECT_EQ(written,
              (std::vector<std::string>{"frame-000002.png", "frame-000004.png", "scene-01-Cube.png"}));
    int width = 0, height = 0;
    std::vector<unsigned char> pixels = run.Read("frame-000004.png", width, height);
    ASSERT_FALSE(pixels.empty());
    // The size asked for is 60 by 100, and the scale of 2 doubles both sides.
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 200);
    // Row 100 and column 60 of the 120 by 200 image: pixel 12060, which starts at byte 48240.
    const unsigned char* middle = &pixels[(100 * 120 + 60) * 4];
    EXPECT_GT(middle[0], 100);
    EXPECT_LT(middle[1], 30);
}

TEST(HostTest, InspectorFlagWritesScreenshotsWithThePanelsOpen) {
    LogCapture log;
    // Each run has its own folder, as both write a file of the same name.
    HostRun plain, inspected;
    std::vector<std::string> options = {"--frames", "2", "--screenshot-every", "2", "--size", "300x400"};
    ASSERT_EQ(plain.Run(options), 0);
    options.insert(options.end(), {"--inspector", "Cube"});
    ASSERT_EQ(inspected.Run(options), 0);

    int width = 0, height = 0;
    std::vector<unsigned char> a = plain.Read("frame-000002.png", width, height);
    std::vector<unsigned char> b = inspected.Read("frame-000002.png", width, height);
    // The loop below reads both images at the same index, so they must be equally large.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // The toolbar spans the top rows over the black background.
    int covered = 0;
    for (int x = 0; x < width; ++x) {
        // A tenth of the way down, which is row 40 of 400, from the left edge to the right.
        size_t at = (static_cast<size_t>(height / 10) * width + x) * 4;
        // A pixel counts as covered when the sums of its red, green and blue differ by more than
        // 6, so tiny differences in drawing do not count. Alpha is left out.
        covered += std::abs(a[at] + a[at + 1] + a[at + 2] - (b[at] + b[at + 1] + b[at + 2])) > 6 ? 1 : 0;
    }
    // At least 241 of the 300 pixels must differ.
    EXPECT_GT(covered, width * 8 / 10);
    EXPECT_FALSE(log.Contains("Inspector: the overlay could not start"));
}

// The scene trees on exit are for developers: only `--verbose` logs them.
TEST(HostTest, OnlyAVerboseRunLogsTheSceneTreesOnExit) {
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() / ("homeheist-host-" + std::to_string(seed()));
    GameDefinition game;
    game.buildList = [] {
        return std::vector<std::shared_ptr<SceneSource>>{std::make_shared<CodeScene>("Cube", RedCubeScene)};
    };
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "plain");
        std::vector<std::string> args = {"homeheist", "--headless", "--frames", "2",
                                         "--size",    "60x100",     "--data",   folder.string()};
        if (verbose) args.emplace_back("--verbose");
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        // A fresh capture for each pass, so lines from one run cannot be found in the other.
        LogCapture log;
        Host host;
        ASSERT_EQ(host.Run(static_cast<int>(argv.size()), argv.data(), game), 0);
        // Comparing with the flag checks both ways: the line must be there with it and absent
        // without it.
        EXPECT_EQ(log.Contains("Scene 'Cube' (build index 0):"), verbose);
        EXPECT_EQ(log.Contains("  Cube (2 components, 0 children)"), verbose);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// `--stats` logs one line a second of frames (headless: 60 frames of 1/60 s), with the phases,
// the drawing of the red cube, the allocations and the heap in use; without it nothing of the kind is logged.
TEST(HostTest, StatsFlagLogsTheFramesPhasesDrawCallsAndAllocationsOnceASecond) {
    for (bool stats : {false, true}) {
        SCOPED_TRACE(stats ? "--stats" : "plain");
        HostRun run;
        LogCapture log;
        std::vector<std::string> options = {"--frames", "150", "--size", "60x100"};
        if (stats) options.emplace_back("--stats");
        ASSERT_EQ(run.Run(options), 0);
        // 150 frames hold two full groups of 60; the remaining 30 do not make a line.
        EXPECT_EQ(log.Count("Stats: 60 frames"), stats ? 2u : 0u);
        if (!stats) continue;
        for (const char* part : {"scripts", "input", "physics", "animation", "navigation", "UI", "render",
                                 "allocations a frame", "KB in use"}) {
            EXPECT_TRUE(log.Contains(part)) << part;
        }
        // One cube of 12 triangles, into the shadow map and into the frame, on every frame.
        EXPECT_EQ(log.Count("2 draw calls (1 shadow), 24 triangles"), 2u);
    }
}

void PushEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    // SDL copies the event into its queue, so the local one may go. The queue may also be filled
    // from another thread, which the phone's thread below relies on.
    SDL_PushEvent(&event);
}

// What a phone run saw; it outlives the engine that ran it.
struct PhoneRun {
    std::filesystem::path store, copy;
    // Started by the probe and joined by the test. It must be joined before this struct goes,
    // since destroying a running std::thread ends the process.
    std::thread phone;
    int updates = 0;
    std::vector<std::pair<bool, int64_t>> pauses;  // state and frame of each OnApplicationPause
};

// Sends the app to the background on its fifth frame, as the phone would; a second thread, in
// the phone's place, copies the store file alone while the app is away, then brings it back.
class PhoneProbe : public Behaviour {
public:
    PhoneRun* run = nullptr;

    void Update() override {
        // Counts every update but acts on the fifth alone, so the app goes away once.
        if (++run->updates != 5) return;
        PushEvent(SDL_APP_WILLENTERBACKGROUND);
        PushEvent(SDL_APP_DIDENTERBACKGROUND);
        // Captures a copy of the run pointer and not the behaviour, so the thread never touches an
        // object that belongs to the engine.
        run->phone = std::thread([run = run] {
            // Gives the host time to handle the two events and save before the file is copied.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::filesystem::copy_file(run->store, run->copy);
            PushEvent(SDL_APP_WILLENTERFOREGROUND);
            PushEvent(SDL_APP_DIDENTERFOREGROUND);
        });
    }
    void OnApplicationPause(bool paused) override {
        run->pauses.emplace_back(paused, Time::frameCount);
        // Stored only on pausing, so finding the 7 in the copy proves that it was written to disk
        // before the app came back.
        if (paused) PlayerPrefs::SetInt("Progress", 7);
    }
};

TEST(HostTest, GoingToTheBackgroundPausesAndSavesAndComingBackResumesWhereItWas) {
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() / ("homeheist-phone-" + std::to_string(seed()));
    std::vector<std::string> args = {"homeheist", "--headless", "--frames",     "20",
                                     "--mute",    "--data",     folder.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    PhoneRun run;
    run.store = folder / "prefs.sqlite";
    run.copy = folder / "copy.sqlite";
    GameDefinition game;
    game.buildList = [&run] {
        return std::vector<std::shared_ptr<SceneSource>>{std::make_shared<CodeScene>(
            "Phone", [&run] { GameObject::Create("Probe")->AddComponent<PhoneProbe>()->run = &run; })};
    };
    LogCapture log;
    // The host is a temporary and is gone after this statement, so the checks below see only what
    // the run left in the struct, the log and the folder.
    ASSERT_EQ(Host().Run(static_cast<int>(argv.size()), argv.data(), game), 0);
    // If this fails, the probe never reached its fifth update.
    ASSERT_TRUE(run.phone.joinable());
    run.phone.join();

    // No frame ran while away, and none of the twenty was lost.
    ASSERT_EQ(run.pauses.size(), 2u);
    // The pause and the resume carry the same frame number, so no frame was counted between them.
    EXPECT_EQ(run.pauses[0], std::make_pair(true, run.pauses[1].second));
    EXPECT_FALSE(run.pauses[1].first);
    EXPECT_EQ(run.updates, 20);
    EXPECT_EQ(log.Count("In the background: paused and saved"), 1u);
    EXPECT_EQ(log.Count("In the foreground: resumed"), 1u);
    // The file alone, copied without its write-ahead log, holds what was stored on pausing.
    PlayerPrefs::Open(run.copy.string());
    EXPECT_EQ(PlayerPrefs::GetInt("Progress"), 7);
    // The copy is closed before its folder is removed.
    PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Runs the host on the cube scene with `args` after the program name; its exit code.
int RunCube(std::vector<std::string> args, const GameDefinition::Configure& configure = {},
            const std::vector<std::string>& progressFiles = {}) {
    // Inserting may move the strings, so it comes before the pointers are taken.
    args.insert(args.begin(), {"homeheist", "--headless"});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    GameDefinition game;
    game.buildList = [] {
        return std::vector<std::shared_ptr<SceneSource>>{std::make_shared<CodeScene>("Cube", RedCubeScene)};
    };
    game.configure = configure;
    game.progressFiles = progressFiles;
    Host host;
    return host.Run(static_cast<int>(argv.size()), argv.data(), game);
}

// The data folder's progress files the run started from come back in the replay's folder; a file
// the game does not name is left out with a line.
TEST(HostTest, AReplayStartsFromTheProgressFilesTheRunStartedFrom) {
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() / ("homeheist-host-" + std::to_string(seed()));
    // The replay gets an empty data folder of its own, so slot.txt can reach it only through the
    // recording.
    const std::filesystem::path recorded = folder / "recorded", replayed = folder / "replayed";
    std::filesystem::create_directories(recorded);
    std::ofstream(recorded / "slot.txt") << "kept";
    std::ofstream(recorded / "other.txt") << "not progress";
    std::string file = (folder / "run.json").string();
    LogCapture log;
    // gone.txt is named as progress but does not exist; the run still succeeds and the recording
    // simply lacks it.
    ASSERT_EQ(RunCube({"--frames", "5", "--data", recorded.string(), "--record", file}, {},
                      {"slot.txt", "gone.txt"}),
              0);
    auto recording = InputRecording::Load(file);
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->files, (std::map<std::string, std::string>{{"slot.txt", "kept"}}));
    // Puts a file into the recording that the game does not name, to see that the replay refuses
    // to write it.
    recording->files["other.txt"] = "written by someone else";
    ASSERT_TRUE(recording->Save(file));

    EXPECT_EQ(RunCube({"--data", replayed.string(), "--replay", file}, {}, {"slot.txt", "gone.txt"}), 0);
    EXPECT_EQ((std::stringstream() << std::ifstream(replayed / "slot.txt").rdbuf()).str(), "kept");
    EXPECT_FALSE(std::filesystem::exists(replayed / "other.txt"));
    EXPECT_TRUE(log.Contains("other.txt is no progress file of this game"));
    // Leaving the file out is logged but is no error. The text after the check is evaluated only
    // when it fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(HostTest, ARecordedRunReplaysAndABrokenOrForeignReplayRunsNothing) {
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() / ("homeheist-host-" + std::to_string(seed()));
    std::string data = folder.string(), file = (folder / "run.json").string();
    LogCapture log;
    auto press = [](Engine& engine, const HostOptions&) {
        engine.GetSystem<InputSystem>()->Script().Key(KeyCode::Space, 0.1f, 0.05f);
        return true;
    };
    ASSERT_EQ(RunCube({"--frames", "20", "--data", data, "--record", file}, press), 0);
    auto recording = InputRecording::Load(file);
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->frames, 20);
    // The single scripted key leaves two entries in the recording.
    EXPECT_EQ(recording->entries.size(), 2u);
    EXPECT_FALSE(recording->contentVersion.empty());
    // This run gets neither a frame count nor the key script, only the recording.
    EXPECT_EQ(RunCube({"--data", data, "--replay", file}), 0);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // Kept in memory because the cases below overwrite the file.
    const std::string text = (std::stringstream() << std::ifstream(file).rdbuf()).str();
    struct Case {
        std::string text;
        const char* error;
    };
    std::string foreign = text;
    // Only the version text is swapped, so the recording stays well formed and can be refused for
    // its version alone.
    foreign.replace(foreign.find(recording->contentVersion), recording->contentVersion.size(),
                    "0123456789abcdef");
    // The first text is cut off and cannot be parsed; the second parses but belongs to other
    // content.
    for (const Case& c : {Case{"{\"events\": [", "expected an object"},
                          Case{foreign, "was recorded on content version 0123456789abcdef"}}) {
        SCOPED_TRACE(c.error);
        std::ofstream(file) << c.text;
        // The earlier runs logged the loading of the scene, which would make the last check of
        // this loop fail.
        log.Clear();
        EXPECT_EQ(RunCube({"--data", data, "--replay", file}), 1);
        // Asserted because front() below needs an entry.
        ASSERT_EQ(log.Errors().size(), 1u) << "one line says why";
        EXPECT_NE(log.Errors().front().find(c.error), std::string::npos) << log.Errors().front();
        EXPECT_FALSE(log.Contains("Scene 'Cube' loaded")) << "nothing runs";
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace hh::test
