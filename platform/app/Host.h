#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/app/HostOptions.h"
#include "platform/core/Scene.h"

union SDL_Event;

namespace hh {

class Engine;
class GraphicsContext;

// What the game hands the host: its types, its scenes and any set-up of the running engine.
struct GameDefinition {
    std::function<void()> registerTypes;
    std::function<std::vector<std::shared_ptr<SceneSource>>()> buildList;
    // False refuses the options: the host stops with exit code 2.
    std::function<bool(Engine&, const HostOptions&)> configure;
    // Checks the content on an engine with no window and no sound; the exit code.
    std::function<int(Engine&)> checkContent;
};

// The program around the engine: command line, data folder, preference store, the frame loop.
class Host {
public:
    int Run(int argc, char** argv, const GameDefinition& game);

private:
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
    bool inBackground = false;
};

}  // namespace hh
