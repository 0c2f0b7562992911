/*
 * Connects Dear ImGui to the SDL window and the OpenGL context. Create makes the ImGui context
 * first and then starts the two backends; the destructor takes down whatever was started. In
 * between, events are fed in through HandleEvent, and the panels' widgets are issued between
 * BeginFrame and EndFrame.
 */
#include "platform/inspector/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/core/Log.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderSystem.h"

namespace hh {

std::unique_ptr<ImGuiLayer> ImGuiLayer::Create(const GraphicsContext& context) {
    std::unique_ptr<ImGuiLayer> layer(new ImGuiLayer());
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Panel positions are not kept between runs: no file is written beside the game.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.95f;
    layer->sdlStarted = ImGui_ImplSDL2_InitForOpenGL(context.Window(), nullptr);
    // The renderer starts only after the window backend did, so `glStarted` alone tells that both
    // are running.
    layer->glStarted =
        layer->sdlStarted && ImGui_ImplOpenGL3_Init(context.IsES() ? "#version 300 es" : "#version 330 core");
    if (!layer->glStarted) {
        Debug::LogError("Inspector: the overlay could not start on this window; it stays closed");
        // Leaving here destroys `layer`, whose destructor shuts down the backend that did start
        // and the ImGui context.
        return nullptr;
    }
    return layer;
}

ImGuiLayer::~ImGuiLayer() {
    if (glStarted) ImGui_ImplOpenGL3_Shutdown();
    if (sdlStarted) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// ImGui is given every event passed in, even one that is then left to the game, so its own key and
// pointer state stays current.
bool ImGuiLayer::HandleEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiLayer::BeginFrame(const OverlayTarget& target) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The frame may be a screenshot larger than the window: panels keep their window size.
    ImGuiIO& io = ImGui::GetIO();
    if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) {
        io.DisplaySize = ImVec2(static_cast<float>(target.width) / target.scale,
                                static_cast<float>(target.height) / target.scale);
    }
    // A 3840 pixel wide target over a 1920 wide window gives a scale of 2. The fallback above
    // keeps this from dividing by zero when the backend reports no size.
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(target.width) / io.DisplaySize.x,
                                        static_cast<float>(target.height) / io.DisplaySize.y);
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace hh
