#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/app/HostOptions.h"
#include "platform/core/Scene.h"
#include "platform/input/InputRecording.h"

union SDL_Event;

namespace hh {

class Engine;
class GraphicsContext;
class InputSystem;

// What the game hands the host: its types, its scenes and any set-up of the running engine.
struct GameDefinition {
    std::function<void()> registerTypes;
    std::function<std::vector<std::shared_ptr<SceneSource>>()> buildList;
    // False refuses the options: the host stops with exit code 2.
    using Configure = std::function<bool(Engine&, const HostOptions&)>;
    Configure configure;
    // Integer preferences a recorded run starts from, and so its replay.
    std::vector<std::string> progressKeys;
    // Files of the data folder a recorded run starts from (plain names), and so its replay.
    std::vector<std::string> progressFiles;
    // After the last frame, before the engine goes.
    std::function<void(Engine&)> finish;
    // Checks the content on an engine with no window and no sound; the exit code.
    std::function<int(Engine&)> checkContent;
    // Writes the generated house of `--generate`; the exit code.
    std::function<int(const HostOptions&)> generate;
};

// The program around the engine: command line, data folder, preference store, the frame loop.
class Host {
public:
    int Run(int argc, char** argv, const GameDefinition& game);

private:
    // The recording to replay with its seed, or nothing after one line saying why it cannot run.
    bool LoadReplay();
    // Starts the replay's input and progress, or the recording.
    void StartInput(InputSystem& input, const GameDefinition& game);
    void SaveRecording(InputSystem& input);
    // The data folder's progress files as the run starts, or as the replayed run started.
    void ReadStartFiles(const GameDefinition& game);
    void RestoreStartFiles(const GameDefinition& game);
    int CheckContent(const GameDefinition& game);
    bool PrepareDataFolder();
    // The window, or an offscreen surface when headless or when no window opens; null without GL.
    std::unique_ptr<GraphicsContext> OpenGraphics();
    void RunHeadlessForLackOfDisplay();
    // With screenshots on, the first frame of every loaded scene is captured too.
    void CaptureSceneStarts(Engine& engine);
    void Loop(Engine& engine);
    void AddInspector(Engine& engine);
    // Polls SDL's events (the inspector takes its own first); false once the window asks to close
    // or the system ends the app.
    bool PumpEvents(Engine& engine);
    // The phone's app lifecycle: going to the background pauses the game and saves; coming back
    // resumes it where it was.
    void HandleLifecycle(const SDL_Event& event);
    void EnterBackground();
    void EnterForeground();

    HostOptions options;
    std::optional<InputRecording> replay;
    std::map<std::string, int> startPrefs;
    std::map<std::string, std::string> startFiles;
    bool inBackground = false;
};

}  // namespace hh
