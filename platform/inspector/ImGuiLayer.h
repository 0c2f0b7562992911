#pragma once

#include <memory>

union SDL_Event;

namespace hh {

class GraphicsContext;
struct OverlayTarget;

// Dear ImGui over the game's window and GL context (its SDL2 and OpenGL 3 backends). One layer
// lives at a time; it needs the context current when made and when destroyed.
class ImGuiLayer {
public:
    // Null after one error line when the backends do not start.
    static std::unique_ptr<ImGuiLayer> Create(const GraphicsContext& context);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Hands the event to the panels; true when they want it rather than the game (the pointer
    // over a panel, typing into a field).
    bool HandleEvent(const SDL_Event& event);
    // Opens a frame of panels drawn into `target` (which may be larger than the window).
    void BeginFrame(const OverlayTarget& target);
    // Draws the frame's panels into the bound target.
    void EndFrame();

private:
    ImGuiLayer() = default;
    bool sdlStarted = false;
    bool glStarted = false;
};

}  // namespace hh
