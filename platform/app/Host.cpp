/*
 * Runs the game from command line to exit code. Run prepares options, data folder, preferences and
 * graphics, builds the engine, lets the game configure it, loads the first scene and hands over to
 * Loop, which pumps SDL events and ticks the engine until a limit or a quit. Recording and replay
 * share this path: both fix the frame time and the random seed, and both deal with the player's
 * progress before the first scene loads. Several steps write back into the options that later ones
 * read, so their order matters.
 */
#include "platform/app/Host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/app/EngineTypes.h"
#include "platform/app/FrameStatsLog.h"
#include "platform/app/HostEvents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Content.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/inspector/Inspector.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderSystem.h"

namespace hh {

namespace {

// SDL allocates the returned path, so it is copied and then released with SDL_free. Without a
// preference path the system's temporary folder is used.
std::string DefaultDataFolder() {
    char* path = SDL_GetPrefPath("homeheist", "homeheist");
    if (!path) return (std::filesystem::temp_directory_path() / "homeheist").string();
    std::string folder = path;
    SDL_free(path);
    return folder;
}

// Recorded and replayed runs step every frame by this much, paced to real time in a window.
constexpr float fixedFrameTime = 1.0f / 60.0f;

// A hash of every content file's path and bytes: a replay needs the content it was recorded on.
std::string ContentVersion() {
    // Directory iteration has no fixed order, so the paths are gathered and sorted first;
    // otherwise the same content could hash differently. If the root cannot be opened, the list is
    // empty and the result is the hash of no files.
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Content::Root(), error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    // 64-bit FNV-1a: xor in a byte, then multiply, wrapping on overflow. The cast to unsigned char
    // stops a negative char from being sign-extended over the upper bits.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](char c) { hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull; };
    for (const auto& file : files) {
        // Paths are hashed relative to the root and with forward slashes, so the install location
        // and the platform's separator do not count.
        for (char c : std::filesystem::relative(file, Content::Root()).generic_string()) mix(c);
        std::ifstream in(file, std::ios::binary);
        for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) mix(*it);
    }
    return fmt::format("{:016x}", hash);
}

void PrintScene(const Scene& scene) {
    Debug::Log("Scene '{}' (build index {}):", scene.name, scene.buildIndex);
    for (GameObject* root : scene.GetRootGameObjects()) {
        Debug::Log("  {} ({} components, {} children{})", root->name, root->Components().size(),
                   root->transform().ChildCount(), root->ActiveSelf() ? "" : ", inactive");
    }
}

}  // namespace

// Gives 0 after a finished run, 1 when the replay, the data folder or the first scene fails, and 2
// when the game has no generator or its configure step refuses. Parsing, generating and checking
// content may end the run earlier with codes of their own.
int Host::Run(int argc, char** argv, const GameDefinition& game) {
    if (auto exitCode = options.Parse(argc, argv)) return *exitCode;
    if (options.checkContent) return CheckContent(game);
    if (options.generateSeed) return game.generate ? game.generate(options) : 2;
    if (!options.replayPath.empty() && !LoadReplay()) return 1;
    if (!PrepareDataFolder()) return 1;
    // A recorded run needs its seed to be replayed.
    if (!options.seed && !options.recordPath.empty()) options.seed = std::random_device{}();
    // By this point the seed may come from the options, from the replay or from the random device.
    // A plain run without one leaves Random as it is.
    if (options.seed) Random::InitState(*options.seed);

    Application::Reset();
    Application::persistentDataPath = options.dataDir;
    PlayerPrefs::Open((std::filesystem::path(options.dataDir) / "prefs.sqlite").string());

    // The context outlives the engine: the render system frees its GPU objects first.
    std::unique_ptr<GraphicsContext> graphics = OpenGraphics();
    Engine engine;
    AddEngineSystems(engine);
    if (auto* render = engine.GetSystem<RenderSystem>()) {
        render->Attach(graphics.get());
        render->showGizmos = options.gizmos;
        render->drawOnlyCaptures = options.headless;
    }
    if (options.mute) engine.GetSystem<AudioSystem>()->SetMuted(true);
    AddInspector(engine);
    if (game.registerTypes) game.registerTypes();
    engine.SetBuildList(game.buildList ? game.buildList() : std::vector<std::shared_ptr<SceneSource>>{});
    if (game.configure && !game.configure(engine, options)) {
        PlayerPrefs::Close();
        return 2;
    }
    // Must come before the first scene is loaded, or its load would pass without a picture.
    CaptureSceneStarts(engine);
    auto& input = *engine.GetSystem<InputSystem>();
    // Also before the first scene, so that a replay's preferences and files are in place when the
    // scene's objects start.
    StartInput(input, game);
    if (!engine.LoadSceneNow(0)) {
        Debug::LogError("The first scene could not be loaded");
        return 1;
    }
    Loop(engine);
    if (!options.recordPath.empty()) SaveRecording(input);
    if (game.finish) game.finish(engine);
    if (options.verbose) {
        PrintScene(engine.ActiveScene());
        PrintScene(engine.PersistentScene());
    }
    PlayerPrefs::Close();
    return 0;
}

// Refuses a replay whose content hash or frame step differs, since the same input would then lead
// to another run. On success it writes into the options, so Run calls it before seeding.
bool Host::LoadReplay() {
    replay = InputRecording::Load(options.replayPath);
    if (!replay) return false;
    std::string version = ContentVersion();
    if (replay->contentVersion != version) {
        Debug::LogError("Replay {} was recorded on content version {}, this build has {}: nothing runs",
                        options.replayPath, replay->contentVersion, version);
        return false;
    }
    // An exact float comparison, because SaveRecording stores this same constant.
    if (replay->frameTime != fixedFrameTime) {
        Debug::LogError("Replay {} steps {} s a frame, this build {}: nothing runs", options.replayPath,
                        replay->frameTime, fixedFrameTime);
        return false;
    }
    // The recording's seed and length replace those given on the command line.
    options.seed = replay->seed;
    options.frames = replay->frames;
    return true;
}

// A replay puts the recorded progress back and plays the script; a recording notes the same
// progress as it stands now, before play can change it. A run that does neither leaves the input
// untouched.
void Host::StartInput(InputSystem& input, const GameDefinition& game) {
    if (replay) {
        for (const auto& [key, value] : replay->prefs) PlayerPrefs::SetInt(key, value);
        RestoreStartFiles(game);
        // Live events are cut off first, so they do not mix with the recorded ones.
        input.StopListening();
        input.Script().Play(*replay);
        return;
    }
    if (options.recordPath.empty()) return;
    for (const std::string& key : game.progressKeys) startPrefs[key] = PlayerPrefs::GetInt(key);
    ReadStartFiles(game);
    input.StartRecording();
}

// Keeps the progress files' bytes as they were at the start. A file that is missing or fails while
// being read gets no entry.
void Host::ReadStartFiles(const GameDefinition& game) {
    for (const std::string& name : game.progressFiles) {
        std::ifstream in(std::filesystem::path(options.dataDir) / name, std::ios::binary);
        if (!in) continue;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) continue;
        startFiles[name] = std::move(text);
    }
}

void Host::RestoreStartFiles(const GameDefinition& game) {
    for (const auto& [name, text] : replay->files) {
        // A recording is outside data: it restores only the files the game names.
        if (std::find(game.progressFiles.begin(), game.progressFiles.end(), name) ==
            game.progressFiles.end()) {
            Debug::LogWarning("Replay {}: {} is no progress file of this game; left out", options.replayPath,
                              name);
            continue;
        }
        std::filesystem::path path = std::filesystem::path(options.dataDir) / name;
        // The flush pushes the buffered text out now, so a failed write shows in the stream's
        // state while it can still be tested. A failure is logged and the run goes on.
        if (!(std::ofstream(path, std::ios::binary | std::ios::trunc) << text).flush())
            Debug::LogError("Replay {}: {} could not be written; the run may differ", options.replayPath,
                            path.string());
    }
}

// The input system supplies the events; the rest is what LoadReplay and StartInput need to begin
// from the same point. Run has already drawn a seed for a recorded run, so the 0 is a mere
// fallback.
void Host::SaveRecording(InputSystem& input) {
    InputRecording recording = input.StopRecording();
    recording.prefs = startPrefs;
    recording.files = startFiles;
    recording.seed = options.seed.value_or(0);
    recording.frameTime = fixedFrameTime;
    recording.contentVersion = ContentVersion();
    if (recording.Save(options.recordPath))
        Debug::Log("Recorded {} input events over {} frames to {}", recording.entries.size(),
                   recording.frames, options.recordPath);
}

int Host::CheckContent(const GameDefinition& game) {
    // The check keeps nothing: its own data folder, no window, no sound.
    auto folder = std::filesystem::temp_directory_path() /
                  ("homeheist-check-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    Application::Reset();
    Application::persistentDataPath = folder.string();
    PlayerPrefs::Open((folder / "prefs.sqlite").string());
    // Stays 1, a failure, when the game offers no content check.
    int code = 1;
    {
        // The block destroys the engine before the preferences are closed and the folder is
        // removed, so no system outlives what it may still use.
        Engine engine;
        AddEngineSystems(engine);
        engine.GetSystem<AudioSystem>()->SetMuted(true);
        if (game.registerTypes) game.registerTypes();
        if (game.buildList) engine.SetBuildList(game.buildList());
        if (game.checkContent) code = game.checkContent(engine);
    }
    PlayerPrefs::Close();
    std::error_code ignored;
    // A folder that cannot be removed does not change the result of the check.
    std::filesystem::remove_all(folder, ignored);
    return code;
}

// An existing folder is no error. Output goes to the data folder unless another was named, so this
// must run before anything reads outDir.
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

std::unique_ptr<GraphicsContext> Host::OpenGraphics() {
    // Comes before the settings are filled in, because it may switch the options to headless and
    // offscreen is copied from them.
    if (!options.headless && GraphicsContext::NoDisplay()) RunHeadlessForLackOfDisplay();
    GraphicsContext::Settings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.offscreen = options.headless;
    auto context = GraphicsContext::Create(settings);
    // A second try, offscreen, for a run that wanted a window; a headless run has already tried
    // that.
    if (!context && !options.headless) {
        Debug::Log("No window could open: running headless");
        options.headless = true;
        settings.offscreen = true;
        context = GraphicsContext::Create(settings);
    }
    // SDL itself falls back to its offscreen driver when it finds no window system.
    if (context && context->IsOffscreen() && !options.headless) RunHeadlessForLackOfDisplay();
    // A null context is returned as it is, and Run attaches it to the render system all the same.
    if (!context) Debug::LogWarning("No OpenGL context: the game runs without drawing");
    return context;
}

void Host::RunHeadlessForLackOfDisplay() {
    options.headless = true;
    // Nobody can watch: pictures show what the run did.
    if (options.screenshotEvery == 0) options.screenshotEvery = 60;
    Debug::Log("No display: running headless, a screenshot every {} frames to {}", options.screenshotEvery,
               options.outDir);
}

void Host::CaptureSceneStarts(Engine& engine) {
    auto* render = engine.GetSystem<RenderSystem>();
    // OpenGraphics may have set the interval, so this has to run after it.
    if (!render || options.screenshotEvery <= 0) return;
    std::filesystem::path shots(options.outDir);
    // The counter lives in the mutable lambda and rises before use: a first scene named Home gives
    // scene-01-Home.png. The listener keeps this host and the renderer by pointer, so both must
    // last as long as scenes can load.
    engine.SceneLoaded().AddListener([this, render, shots, loads = 0](Scene& scene) mutable {
        render->RequestCapture((shots / fmt::format("scene-{:02}-{}.png", ++loads, scene.name)).string(),
                               options.screenshotScale);
    });
}

void Host::AddInspector(Engine& engine) {
    auto& inspector = engine.AddSystem<Inspector>();
    if (auto* render = engine.GetSystem<RenderSystem>()) inspector.Attach(*render);
    inspector.SetOpen(options.inspector);
    // No scene is loaded yet, so the object to pick is named now and selected once it turns up.
    if (!options.inspectorPick.empty()) inspector.SelectWhenFound(options.inspectorPick);
}

// Empties the queue even after a quit event, and then returns false so that Loop ends without
// another frame. Lifecycle handling sees an event first; one the inspector takes goes no further,
// and the others reach the input system through HostEvents.
bool Host::PumpEvents(Engine& engine) {
    SDL_Event event;
    bool open = true;
    auto* inspector = engine.GetSystem<Inspector>();
    // Without SDL's video subsystem there is nothing to poll and the run counts as open.
    while (SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING) open = false;
        HandleLifecycle(event);
        if (inspector && inspector->TakeEvent(event)) continue;
        HostEvents::Received().Invoke(event);
    }
    return open;
}

void Host::HandleLifecycle(const SDL_Event& event) {
    switch (event.type) {
        // SDL announces the change before and after it happens. Either event is enough, and the
        // inBackground guard makes the second one do nothing.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            EnterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            EnterForeground();
            break;
        case SDL_APP_TERMINATING:
            PlayerPrefs::Save();
            break;
        default:
            break;
    }
}

void Host::EnterBackground() {
    if (inBackground) return;
    inBackground = true;
    // Behaviours store what they keep first; then the store is made whole in its file, since the
    // system may end a background app without another word.
    Application::SetPaused(true);
    PlayerPrefs::Save();
    if (auto* audio = AudioSystem::Current()) audio->SetSuspended(true);
    Debug::Log("In the background: paused and saved");
}

void Host::EnterForeground() {
    if (!inBackground) return;
    inBackground = false;
    // The reverse of going to the background: sound is resumed before the game is unpaused.
    if (auto* audio = AudioSystem::Current()) audio->SetSuspended(false);
    Application::SetPaused(false);
    Debug::Log("In the foreground: resumed");
}

void Host::Loop(Engine& engine) {
    using Clock = std::chrono::steady_clock;
    // Without a frame count a window and the bot run until they stop and headless runs a few
    // seconds; headless frames, and those of recorded and replayed runs, are a steady 1/60 s.
    long long frames = options.frames >= 0                     ? options.frames
                       : options.headless && !options.autoplay ? 300
                                                               : LLONG_MAX;
    // These runs take a fixed step, so their simulated time does not depend on how fast the
    // machine is.
    const bool fixedFrames = options.headless || replay || !options.recordPath.empty();
    auto last = Clock::now();
    auto* render = engine.GetSystem<RenderSystem>();
    std::filesystem::path shots(options.outDir);
    // No valid setting is -1 here, so the first frame in a window applies the swap interval; later
    // ones do so when the value changes.
    int appliedVSync = -1;
    std::optional<FrameStatsLog> statsLog;
    if (options.stats) statsLog.emplace();
    // Statistics of frames that are not drawn would say nothing of the drawing.
    if (options.stats && render) render->drawOnlyCaptures = false;
    for (long long frame = 1; frame <= frames && !Application::quitRequested; ++frame) {
        if (!PumpEvents(engine)) break;
        // An app in the background runs no frames; the time away is no frame's time once it is back.
        if (inBackground) {
            // Waits at most 100 ms, without spinning. The null argument leaves the event in the
            // queue for PumpEvents to read.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            // Cancels the loop's increment, so time in the background uses up no frames and does
            // not shift the screenshot numbers.
            --frame;
            continue;
        }
        if (!options.headless && Application::vSyncCount != appliedVSync) {
            appliedVSync = Application::vSyncCount;
            SDL_GL_SetSwapInterval(appliedVSync > 0 ? 1 : 0);
        }
        // Frames count from 1, so an interval of 60 captures frames 60, 120 and so on, the first
        // as frame-000060.png.
        if (render && options.screenshotEvery > 0 && frame % options.screenshotEvery == 0) {
            render->RequestCapture((shots / fmt::format("frame-{:06}.png", frame)).string(),
                                   options.screenshotScale);
        }
        auto now = Clock::now();
        // Measured from one frame's start to the next, so it includes the sleep at the end of the
        // previous frame.
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        float frameTime = fixedFrames ? fixedFrameTime : real;
        engine.Tick(frameTime);
        if (statsLog) statsLog->Frame(frameTime, render && render->HasGpu() ? &render->Stats() : nullptr);
        if (!options.headless && Application::targetFrameRate > 0) {
            auto budget =
                std::chrono::duration<float>(1.0f / static_cast<float>(Application::targetFrameRate));
            // Sleeps for what is left of the frame's budget: at a target of 50 the budget is 20
            // ms, so a tick of 12 ms is followed by 8 ms of sleep. A slower frame goes straight
            // on, and the lost time is not made up later.
            auto spent = Clock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
}

}  // namespace hh
