/*
 * Ties the developer overlay to the engine: polled events come in through TakeEvent, the per-frame
 * work runs in BeforeUpdate, and the render system calls back to draw the panels. The panels
 * receive the inspector itself and act through it. The selection is held in the debug overlays and
 * passed on to the render system only while the overlay is open. Panels need Attach to have run
 * with a graphics context; selection and reload work without it.
 */
#include "platform/inspector/Inspector.h"

#include <SDL.h>

#include "platform/core/FrameProfile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/inspector/ComponentPanel.h"
#include "platform/inspector/HierarchyPanel.h"
#include "platform/inspector/ImGuiLayer.h"
#include "platform/inspector/ToolbarPanel.h"
#include "platform/render/RenderSystem.h"

namespace hh {

namespace {

// Panels draw after the game's UI, so screenshots show them over it.
constexpr int overlayOrder = 100;

// Auto-repeat is ignored, so holding F1 toggles the overlay once.
bool IsKeyDown(const SDL_Event& event, SDL_Keycode key) {
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == key;
}

// Names from the root down, "Level 1/Walls/Wall".
std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (Transform* up = object.transform().Parent(); up; up = up->Parent())
        path = up->gameObject().name + "/" + path;
    return path;
}

// The first live object, inactive ones included, in hierarchy order that `fits`.
GameObject* FindFirst(const std::function<bool(const GameObject&)>& fits) {
    GameObject* found = nullptr;
    Engine::Get().ForEachObject(
        [&](GameObject& object) {
            // The callback returns nothing that could stop the walk, so `!found` is what keeps the
            // first match.
            if (!found && fits(object)) found = &object;
        },
        true);
    return found;
}

}  // namespace

Inspector::Inspector() = default;

// Defined here, where ImGuiLayer is a complete type, as the unique_ptr member needs that to delete
// the layer.
Inspector::~Inspector() = default;

void Inspector::Attach(RenderSystem& system) {
    render = &system;
    // Both callbacks hold `this`, so the inspector must live for as long as the render system may
    // call them.
    render->AddOverlay(overlayOrder, [this](const OverlayTarget& target) { DrawPanels(target); });
    render->debugDrawing.AddListener([this] { overlays.Draw(open); });
    if (render->Context()) layer = ImGuiLayer::Create(*render->Context());
}

bool Inspector::TakeEvent(const SDL_Event& event) {
    if (IsKeyDown(event, SDLK_F1)) {
        SetOpen(!open);
        return true;
    }
    if (IsKeyDown(event, SDLK_F5)) {
        // A failed reload opens the overlay so that its error lines are seen.
        if (!Reload().reloaded) SetOpen(true);
        return true;
    }
    return open && layer && layer->HandleEvent(event);
}

void Inspector::SetOpen(bool show) {
    open = show;
    if (render) render->selection = open ? overlays.selection : Ref<GameObject>();
}

const SceneReload::Report& Inspector::Reload() {
    // The selection is remembered as a path, since the reload makes the scene's objects anew; of
    // several objects with the same path, the first in hierarchy order is picked.
    std::string selected = Selection() ? PathOf(*Selection()) : "";
    lastReload = SceneReload::Run(Engine::Get());
    editErrors.clear();
    // Objects may move in the hierarchy when they start: the next frame looks again.
    if (lastReload.reloaded && !selected.empty()) {
        Pick([selected](const GameObject& object) { return PathOf(object) == selected; }, 2);
    }
    return lastReload;
}

void Inspector::Select(GameObject* object) {
    overlays.selection = object;
    reveal = object != nullptr;
    if (render && open) render->selection = overlays.selection;
}

void Inspector::SelectWhenFound(std::string name) {
    Pick([name](const GameObject& object) { return object.name == name; }, -1);
}

void Inspector::BeforeUpdate() {
    times.Sample(FrameProfile::LastFrame());
    play.FrameStarted();
    if (pending.fits) TryPick();
}

bool Inspector::TakeReveal() {
    return std::exchange(reveal, false);
}

void Inspector::Pick(std::function<bool(const GameObject&)> fits, int tries) {
    pending = {std::move(fits), tries};
    TryPick();
}

void Inspector::TryPick() {
    GameObject* found = Engine::Current() ? FindFirst(pending.fits) : nullptr;
    if (found) Select(found);
    // A count of 2 covers the call from Pick and one more from BeforeUpdate: 2 drops to 1, then to
    // 0, and the request ends. A count of -1 is never lowered and waits until something fits.
    if (found || (pending.tries > 0 && --pending.tries == 0)) pending = {};
}

void Inspector::DrawPanels(const OverlayTarget& target) {
    if (!open || !layer) return;
    FrameProfile::Scope profile(FramePhase::UI);
    layer->BeginFrame(target);
    ToolbarPanel::Draw(*this);
    HierarchyPanel::Draw(*this);
    ComponentPanel::Draw(*this);
    layer->EndFrame();
}

}  // namespace hh
