#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/inspector/DebugOverlays.h"
#include "platform/inspector/FrameTimes.h"
#include "platform/inspector/PlayControl.h"
#include "platform/inspector/SceneReload.h"

union SDL_Event;

namespace hh {

class ImGuiLayer;
class RenderSystem;
struct OverlayTarget;

// The developer overlay inside the running game: the hierarchy of the loaded scenes, the selected
// object's components with their fields live and editable, play controls, debug drawing switches,
// frame times, and F5 to reload the active scene from its file. F1 opens and closes it; while
// closed it takes no input but those two keys. Without a GPU it keeps its tools (selection,
// edits, reload) and draws no panels.
class Inspector : public EngineSystem {
public:
    Inspector();
    ~Inspector() override;

    // Draws through the render system from now on: panels after the UI overlay, lines in each
    // camera's immediate drawing. The render system's context, if any, must be current.
    void Attach(RenderSystem& render);

    // Takes one polled event before the game sees it (between frames); true when it was the
    // inspector's: F1, F5, or the pointer or keyboard busy with an open panel.
    bool TakeEvent(const SDL_Event& event);

    bool IsOpen() const { return open; }
    void SetOpen(bool show);

    // Reloads the active scene now (between frames) and keeps the report for the overlay.
    const SceneReload::Report& Reload();
    const SceneReload::Report& LastReload() const { return lastReload; }

    GameObject* Selection() const { return overlays.selection.Get(); }
    void Select(GameObject* object);
    // True once after a new selection: the hierarchy opens the way to it.
    bool TakeReveal();
    // Selects the first object with this name (inactive ones too) as soon as one exists.
    void SelectWhenFound(std::string name);

    // The error lines of the last edit that was refused in part.
    const std::vector<std::string>& EditErrors() const { return editErrors; }
    void SetEditErrors(std::vector<std::string> errors) { editErrors = std::move(errors); }

    PlayControl& Play() { return play; }
    DebugOverlays& Overlays() { return overlays; }
    const FrameTimes& Times() const { return times; }
    RenderSystem* Render() const { return render; }

    // Samples the last frame's times, ends a single step, makes a pending selection.
    void BeforeUpdate() override;

private:
    void DrawPanels(const OverlayTarget& target);
    // Selects the first object that fits, now or at one of the next `tries` frames (-1: until found).
    void Pick(std::function<bool(const GameObject&)> fits, int tries);
    void TryPick();

    bool open = false;
    RenderSystem* render = nullptr;
    std::unique_ptr<ImGuiLayer> layer;
    PlayControl play;
    DebugOverlays overlays;
    FrameTimes times;
    SceneReload::Report lastReload;
    std::vector<std::string> editErrors;
    struct PendingPick {
        std::function<bool(const GameObject&)> fits;
        int tries = 0;
    } pending;
    bool reveal = false;
};

}  // namespace hh
