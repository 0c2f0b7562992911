#include "platform/app/Host.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/app/EngineTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PlayerPrefs.h"

namespace hh {

namespace {

std::string DefaultDataFolder() {
    char* path = SDL_GetPrefPath("homeheist", "homeheist");
    if (!path) return (std::filesystem::temp_directory_path() / "homeheist").string();
    std::string folder = path;
    SDL_free(path);
    return folder;
}

void PrintScene(const Scene& scene) {
    Debug::Log("Scene '{}' (build index {}):", scene.name, scene.buildIndex);
    for (GameObject* root : scene.GetRootGameObjects()) {
        Debug::Log("  {} ({} components, {} children{})", root->name, root->Components().size(),
                   root->transform().ChildCount(), root->ActiveSelf() ? "" : ", inactive");
    }
}

// Hands every pending SDL event to the input system; closing the window ends the loop.
void PumpEvents(Engine& engine) {
    InputSystem* input = engine.GetSystem<InputSystem>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) Application::Quit();
        if (input) input->HandleEvent(event);
    }
}

}  // namespace

int Host::Run(int argc, char** argv, const GameDefinition& game) {
    if (auto exitCode = options.Parse(argc, argv)) return *exitCode;
    if (!PrepareDataFolder()) return 1;
    if (options.seed) Random::InitState(*options.seed);

    Application::Reset();
    Application::persistentDataPath = options.dataDir;
    PlayerPrefs::Open((std::filesystem::path(options.dataDir) / "prefs.sqlite").string());

    Engine engine;
    AddEngineSystems(engine);
    if (options.mute) engine.GetSystem<AudioSystem>()->SetMuted(true);
    if (game.registerTypes) game.registerTypes();
    engine.SetBuildList(game.buildList ? game.buildList() : std::vector<std::shared_ptr<SceneSource>>{});
    if (game.configure) game.configure(engine, options);
    if (!engine.LoadSceneNow(0)) {
        Debug::LogError("The first scene could not be loaded");
        return 1;
    }
    Loop(engine);
    PrintScene(engine.ActiveScene());
    PrintScene(engine.PersistentScene());
    PlayerPrefs::Close();
    return 0;
}

bool Host::PrepareDataFolder() {
    if (options.dataDir.empty()) options.dataDir = DefaultDataFolder();
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) {
        Debug::LogError("Data folder {} could not be created: {}", options.dataDir, error.message());
        return false;
    }
    if (options.outDir.empty()) options.outDir = options.dataDir;
    return true;
}

void Host::Loop(Engine& engine) {
    using Clock = std::chrono::steady_clock;
    // Without a frame count the game runs a few seconds; headless frames are a steady 1/60 s.
    long long frames = options.frames >= 0 ? options.frames : 300;
    const float headlessDelta = 1.0f / 60.0f;
    auto last = Clock::now();
    for (long long frame = 0; frame < frames && !Application::quitRequested; ++frame) {
        auto now = Clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        PumpEvents(engine);
        engine.Tick(options.headless ? headlessDelta : real);
        if (!options.headless && Application::targetFrameRate > 0) {
            auto budget =
                std::chrono::duration<float>(1.0f / static_cast<float>(Application::targetFrameRate));
            auto spent = Clock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
}

}  // namespace hh
