#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/app/Host.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputSystem.h"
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
    camera->AddComponent<Camera>()->backgroundColor = Color::Black();
    auto* cube = GameObject::Create("Cube")->AddComponent<MeshRenderer>();
    cube->mesh = Mesh::Primitive(PrimitiveType::Cube);
    cube->materials = {Material::Create(Color::Red())};
}

TEST(HostTest, HeadlessRunWritesNumberedScreenshotsAndEachSceneStartAtTheAskedScale) {
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() / ("homeheist-host-" + std::to_string(seed()));
    std::string data = folder.string(), out = (folder / "shots").string();
    std::vector<std::string> args = {"homeheist",
                                     "--headless",
                                     "--frames",
                                     "5",
                                     "--screenshot-every",
                                     "2",
                                     "--screenshot-scale",
                                     "2",
                                     "--size",
                                     "60x100",
                                     "--data",
                                     data,
                                     "--out",
                                     out};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    GameDefinition game;
    game.buildList = [] {
        return std::vector<std::shared_ptr<SceneSource>>{std::make_shared<CodeScene>("Cube", RedCubeScene)};
    };
    LogCapture log;
    Host host;
    ASSERT_EQ(host.Run(static_cast<int>(argv.size()), argv.data(), game), 0);

    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        written.push_back(entry.path().filename());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written,
              (std::vector<std::string>{"frame-000002.png", "frame-000004.png", "scene-01-Cube.png"}));
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels =
        stbi_load((folder / "shots" / "frame-000004.png").c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 200);
    const unsigned char* middle = pixels + (100 * 120 + 60) * 4;
    EXPECT_GT(middle[0], 100);
    EXPECT_LT(middle[1], 30);
    stbi_image_free(pixels);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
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
        LogCapture log;
        Host host;
        ASSERT_EQ(host.Run(static_cast<int>(argv.size()), argv.data(), game), 0);
        EXPECT_EQ(log.Contains("Scene 'Cube' (build index 0):"), verbose);
        EXPECT_EQ(log.Contains("  Cube (2 components, 0 children)"), verbose);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Runs the host on the cube scene with `args` after the program name; its exit code.
int RunCube(std::vector<std::string> args, const GameDefinition::Configure& configure = {}) {
    args.insert(args.begin(), {"homeheist", "--headless"});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    GameDefinition game;
    game.buildList = [] {
        return std::vector<std::shared_ptr<SceneSource>>{std::make_shared<CodeScene>("Cube", RedCubeScene)};
    };
    game.configure = configure;
    Host host;
    return host.Run(static_cast<int>(argv.size()), argv.data(), game);
}

TEST(HostTest, ARecordedRunReplaysAndABrokenOrForeignReplayRunsNothing) {
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() / ("homeheist-host-" + std::to_string(seed()));
    std::string data = folder.string(), file = (folder / "run.json").string();
    LogCapture log;
    auto press = [](Engine& engine, const HostOptions&) {
        engine.GetSystem<InputSystem>()->Script().Key(KeyCode::Space, 0.1f, 0.05f);
    };
    ASSERT_EQ(RunCube({"--frames", "20", "--data", data, "--record", file}, press), 0);
    auto recording = InputRecording::Load(file);
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->frames, 20);
    EXPECT_EQ(recording->entries.size(), 2u);
    EXPECT_FALSE(recording->contentVersion.empty());
    EXPECT_EQ(RunCube({"--data", data, "--replay", file}), 0);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    const std::string text = (std::stringstream() << std::ifstream(file).rdbuf()).str();
    struct Case {
        std::string text;
        const char* error;
    };
    std::string foreign = text;
    foreign.replace(foreign.find(recording->contentVersion), recording->contentVersion.size(),
                    "0123456789abcdef");
    for (const Case& c : {Case{"{\"events\": [", "expected an object"},
                          Case{foreign, "was recorded on content version 0123456789abcdef"}}) {
        SCOPED_TRACE(c.error);
        std::ofstream(file) << c.text;
        log.Clear();
        EXPECT_EQ(RunCube({"--data", data, "--replay", file}), 1);
        ASSERT_EQ(log.Errors().size(), 1u) << "one line says why";
        EXPECT_NE(log.Errors().front().find(c.error), std::string::npos) << log.Errors().front();
        EXPECT_FALSE(log.Contains("Scene 'Cube' loaded")) << "nothing runs";
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace hh::test
