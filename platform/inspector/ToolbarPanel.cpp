/*
 * Draws the inspector's main window: the controls, a stacked graph of frame times and the outcome
 * of the last reload. The panel keeps no state of its own; a draw reads what it shows from the
 * inspector and writes changes straight back. Reload is the exception: its button queues an F5 key
 * press, so the work happens when events are next handled rather than in the middle of drawing.
 */
#include "platform/inspector/ToolbarPanel.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <numeric>

#include "platform/inspector/Inspector.h"
#include "platform/render/RenderSystem.h"

namespace hh {

namespace {

// Indexed by the phase number, so the order here must follow FramePhase.
const ImU32 phaseColors[FrameProfile::phaseCount] = {
    IM_COL32(90, 170, 255, 255),   // scripts
    IM_COL32(160, 160, 160, 255),  // input
    IM_COL32(255, 170, 60, 255),   // physics
    IM_COL32(90, 220, 220, 255),   // animation
    IM_COL32(120, 220, 120, 255),  // navigation
    IM_COL32(240, 230, 90, 255),   // UI
    IM_COL32(230, 90, 200, 255),   // render
};
const ImVec4 goodColor{0.5f, 0.9f, 0.5f, 1};
const ImVec4 warnColor{1, 0.8f, 0.3f, 1};
const ImVec4 errorColor{1, 0.4f, 0.35f, 1};
constexpr float graphHeight = 44;
constexpr float panelAlpha = 0.8f;

// The reload runs between frames, where F5 runs it: the button sends that key.
void PressReloadKey() {
    // Zeroed, so `repeat` is 0: the inspector ignores key presses marked as repeats.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F5;
    SDL_PushEvent(&event);
}

}  // namespace

void ToolbarPanel::Draw(Inspector& inspector) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x, display.y * 0.17f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(panelAlpha);
    if (ImGui::Begin("Inspector (F1)")) {
        DrawControls(inspector);
        DrawFrameGraph(inspector);
        DrawReport(inspector);
    }
    ImGui::End();
}

void ToolbarPanel::DrawControls(Inspector& inspector) {
    PlayControl& play = inspector.Play();
    if (ImGui::Button(play.IsPaused() ? "Resume" : "Pause")) play.SetPaused(!play.IsPaused());
    ImGui::SameLine();
    ImGui::BeginDisabled(!play.IsPaused());
    if (ImGui::Button("Step")) play.StepOneFrame();
    ImGui::EndDisabled();
    ImGui::SameLine();
    // While paused this is the scale kept for resuming, not the 0 that is in force, so the slider
    // can be set ahead of a resume or a step.
    float scale = play.TimeScale();
    ImGui::SetNextItemWidth(90);
    if (ImGui::SliderFloat("time scale", &scale, 0, 4, "%.2f")) play.SetTimeScale(scale);
    ImGui::SameLine();
    if (ImGui::Button("Reload (F5)")) PressReloadKey();
    if (RenderSystem* render = inspector.AttachedRender()) {
        ImGui::Checkbox("gizmos", &render->showGizmos);
        ImGui::SameLine();
    }
    DebugOverlays& overlays = inspector.Overlays();
    ImGui::Checkbox("colliders", &overlays.colliders);
    ImGui::SameLine();
    ImGui::Checkbox("nav grid", &overlays.navigationGrid);
}

void ToolbarPanel::DrawFrameGraph(Inspector& inspector) {
    // Percentile gives 0 while no frame is kept; the floor of 0.001 s (1 ms) keeps `top` usable as
    // a divisor.
    const FrameTimes& times = inspector.Times();
    // Scaled to most frames: a scene load would flatten the rest.
    double top = std::max(times.Percentile(0.95), 0.001);
    ImVec2 origin = ImGui::GetCursorScreenPos();
    float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(origin, ImVec2(origin.x + width, origin.y + graphHeight), IM_COL32(20, 20, 20, 200));
    // A width of 960 gives each of the 120 slots 8 pixels, drawn as 7 with a gap of 1.
    float bar = width / static_cast<float>(FrameTimes::capacity);
    for (size_t i = 0; i < times.Count(); ++i) {
        float x = origin.x + static_cast<float>(i) * bar, y = origin.y + graphHeight;
        const FrameProfile::Seconds& frame = times.At(i);
        for (int phase = 0; phase < FrameProfile::phaseCount; ++phase) {
            // Phases stack upwards from the bottom edge. With a top of 16 ms, a 4 ms phase is 4 /
            // 16 * 44 = 11 pixels high; a frame longer than the top is cut off at the graph's
            // upper edge.
            float height = std::min(static_cast<float>(frame[phase] / top) * graphHeight, y - origin.y);
            draw->AddRectFilled(ImVec2(x, y - height), ImVec2(x + std::max(bar - 1, 1.0f), y),
                                phaseColors[phase]);
            y -= height;
        }
    }
    // Draw list shapes take no layout space, so this reserves the graph's area before the legend.
    ImGui::Dummy(ImVec2(width, graphHeight));
    for (int phase = 0; phase < FrameProfile::phaseCount; ++phase) {
        if (phase > 0) ImGui::SameLine();
        auto which = static_cast<FramePhase>(phase);
        ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(phaseColors[phase]), "%s %.1f",
                           std::string(FrameProfile::Name(which)).c_str(), times.Mean(which) * 1000);
    }
    ImGui::SameLine();
    ImGui::TextDisabled("ms (graph top %.1f)", top * 1000);
}

void ToolbarPanel::DrawReport(Inspector& inspector) {
    const SceneReload::Report& report = inspector.LastReload();
    if (report.line.empty()) return;
    bool clean = report.reloaded && report.errors.empty();
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    ImGui::TextColored(clean ? goodColor : warnColor, "%s", report.line.c_str());
    for (const std::string& error : report.errors) {
        ImGui::PushStyleColor(ImGuiCol_Text, errorColor);
        ImGui::TextWrapped("%s", error.c_str());
        ImGui::PopStyleColor();
    }
}

}  // namespace hh
