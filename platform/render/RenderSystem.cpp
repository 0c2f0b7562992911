/*
 * Runs each frame along one of two paths. With a renderer, each active camera has its draw items
 * collected and rendered, then its immediate geometry; overlays follow, then a waiting capture is
 * read and the frame is presented. Otherwise the cameras only run their immediate drawing. Calls
 * into components and overlay passes go through Engine::Guard, and the lists passed between the
 * steps are members refilled as they go.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/FrameProfile.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Gizmos.h"
#include "platform/render/GpuMemory.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace hh {

namespace {

// Shadow distance comes from RenderSettings either way. Without a Light, the colour, intensity and
// shadow values stay at the defaults of LightSetup.
LightSetup CurrentLight() {
    LightSetup setup;
    setup.shadowDistance = RenderSettings::shadowDistance;
    if (Light* light = Light::Main()) {
        setup.direction = light->transform().Forward();
        setup.color = light->color;
        setup.intensity = light->intensity;
        setup.shadows = light->shadows;
        setup.shadowStrength = light->shadowStrength;
        setup.ambient = light->skyAmbient;
        setup.groundAmbient = light->groundAmbient;
    } else {
        setup.direction = RenderSettings::defaultLightDirection;
        setup.ambient = RenderSettings::ambientLight;
        setup.groundAmbient = RenderSettings::groundAmbientLight;
    }
    return setup;
}

void ActiveCameras(std::vector<Camera*>& out) {
    Camera::AllCameras(out);
    std::erase_if(out, [](Camera* camera) { return !camera->IsActiveAndEnabled(); });
}

}  // namespace

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // Releases the GPU objects, so an attached context must still be alive and current when the
    // system is destroyed.
    Attach(nullptr);
}

void RenderSystem::Attach(GraphicsContext* newContext) {
    if (renderer) {
        // Goes before `context` is replaced, because the renderer was made on the old context.
        renderer.reset();
        // A run that drew nothing made none: no line.
        if (GpuMemory::Sum(GpuMemory::Largest()) > 0)
            Debug::Log("Render: the GL objects at their largest, {}",
                       GpuMemory::Describe(GpuMemory::Largest()));
        GpuMemory::ResetLargest();
    }
    context = newContext;
    if (context) renderer = std::make_unique<ForwardRenderer>(*context);
}

int RenderSystem::AddOverlay(int order, OverlayPass pass) {
    int id = nextOverlayId++;
    auto overlay = std::make_shared<const Overlay>(Overlay{id, order, std::move(pass)});
    // Finds the first overlay with a greater order, so equal ones keep the order they were added
    // in: adding 5 to 0, 5, 5, 10 puts it just before the 10.
    auto after = std::upper_bound(overlays.begin(), overlays.end(), order,
                                  [](int value, const auto& o) { return value < o->order; });
    overlays.insert(after, std::move(overlay));
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays, [id](const auto& o) { return o->id == id; });
}

void RenderSystem::RequestCapture(std::string path, int superSize) {
    // A scale of 0 becomes 1 and one of 20 becomes 8.
    captures.push_back({std::move(path), std::clamp(superSize, 1, 8)});
}

// Records the immediate geometry of one camera into `lastImmediate`. The recording is reset first
// and taken last, and the camera is the current one only in between. Needs no GPU, so both paths
// of Render use it.
void RenderSystem::RunImmediate(Camera& camera) {
    GL::Reset();
    Camera::SetCurrent(&camera);
    Engine::Get().ForEachInPhase(PhaseRenderObject, [](Behaviour& behaviour) {
        Engine::Guard(&behaviour, "OnRenderObject", [&behaviour] { behaviour.OnRenderObject(); });
    });
    if (showGizmos) {
        // Drops the material the last OnRenderObject may have left set, so gizmos do not inherit
        // it.
        GL::SetMaterial(nullptr);
        Gizmos::Reset();
        Engine::Get().ForEachObject(
            [](GameObject& object) {
                for (const auto& component : object.Components()) {
                    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                    if (!behaviour || !behaviour->IsAlive() || !behaviour->IsActiveAndEnabled()) continue;
                    Engine::Guard(behaviour, "OnDrawGizmos", [behaviour] { behaviour->OnDrawGizmos(); });
                }
            },
            false);
        DrawSelectedGizmos();
    }
    debugDrawing.Invoke();
    Camera::SetCurrent(nullptr);
    // Replaces the previous camera's geometry, which must have been drawn by now.
    GL::Take(lastImmediate);
}

void RenderSystem::DrawSelectedGizmos() {
    GameObject* selected = selection.Get();
    if (!selected) return;
    for (Behaviour* behaviour : selected->GetComponentsInChildren<Behaviour>()) {
        if (!behaviour->IsAlive() || !behaviour->IsActiveAndEnabled()) continue;
        Engine::Guard(behaviour, "OnDrawGizmosSelected", [behaviour] { behaviour->OnDrawGizmosSelected(); });
    }
}

void RenderSystem::Render() {
    FrameProfile::Scope profile(FramePhase::Render);
    bool draws = renderer && !(drawOnlyCaptures && captures.empty());
    // After a failed build the renderer is dropped, so the error is logged once and later frames
    // take the path without a GPU until the next Attach.
    if (draws && !renderer->Prepare()) {
        Debug::LogError("Render: the shaders did not build; drawing nothing");
        renderer.reset();
        context = nullptr;
        draws = false;
    }
    if (!draws) {
        ActiveCameras(cameras);
        for (Camera* camera : cameras) RunImmediate(*camera);
        // Requests are dropped with a warning here, not kept for a context attached later. When
        // `drawOnlyCaptures` led here, the list is already empty.
        for (const Capture& capture : captures) {
            Debug::LogWarning("Screenshot {} skipped: there is no graphics context", capture.path);
        }
        captures.clear();
        return;
    }
    context->RefreshSize();
    // The first capture in the queue sets the scale of the whole frame, so each frame serves one:
    // three requests take three frames, each at its own scale.
    RenderWithGpu(captures.empty() ? 1 : captures.front().superSize);
    if (!captures.empty()) {
        Capture capture = captures.front();
        captures.erase(captures.begin());
        if (ReadFrame().WritePng(capture.path)) Debug::Log("Screenshot {}", capture.path);
    }
    if (!context->IsOffscreen()) {
        // Takes the screen size, not that of the frame, which a capture may have made larger.
        renderer->Present(Screen::width, Screen::height);
        context->Present();
    }
}

void RenderSystem::RenderWithGpu(int scale) {
    stats = {};
    ActiveCameras(cameras);
    Color background = cameras.empty() ? Color::Black() : cameras.front()->backgroundColor;
    // A 1920 x 1080 screen at scale 2 gives a 3840 x 2160 frame.
    int width = Screen::width * scale, height = Screen::height * scale;
    renderer->BeginFrame(width, height, background);
    LightSetup light = CurrentLight();
    Renderer::All(renderers);
    bool first = true;
    for (Camera* camera : cameras) {
        // Items are collected anew for each camera and drawn before the next one collects, since a
        // renderer may build its mesh to face the camera and refill it each time, as
        // ParticleSystem does.
        items.clear();
        for (Renderer* r : renderers) {
            Engine::Guard(r, "Render", [&] { r->CollectDraws(*camera, items); });
        }
        renderer->RenderCamera(*camera, items, light, first, camera->backgroundColor, stats);
        first = false;
        RunImmediate(*camera);
        renderer->DrawImmediate(lastImmediate, stats);
    }
    // The items hold their meshes; kept to the next drawn frame, which a headless run draws
    // seconds later, they would keep the meshes of objects destroyed meanwhile.
    items.clear();
    renderer->BeginOverlay();
    OverlayTarget target{width, height, static_cast<float>(scale)};
    passes.assign(overlays.begin(), overlays.end());
    for (const auto& overlay : passes) {
        Engine::Guard(nullptr, "Overlay", [&] { overlay->pass(target); });
    }
    // Lets go of passes removed during the frame, which this copy kept alive while it ran.
    passes.clear();
    renderer->EndFrame();
}

PixelImage RenderSystem::ReadFrame() const {
    // Without a renderer the image is empty, which WritePng refuses with an error line.
    return renderer ? renderer->ReadPixels() : PixelImage{};
}

}  // namespace hh
