/*
 * Wires the engine together: component types go into the global registry, systems are added to an
 * engine, and project settings are passed to the parts that use them. Physics and tweens take
 * their settings through statics, while navigation takes them through its constructor at start and
 * through setters afterwards. A listener on applied settings repeats that hand-over for whichever
 * engine is current.
 */
#include "platform/app/EngineTypes.h"

#include "platform/app/HostEvents.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderSystem.h"

#include "platform/anim/AnimSystem.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/input/MouseEvents.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/rig/RigSystem.h"
#include "platform/rig/RigTypes.h"
#include "platform/sdk/Sdk.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRenderSystem.h"
#include "platform/ui/UITypes.h"
#include "platform/vcam/VcamTypes.h"
#include "platform/vcam/VirtualCameraSystem.h"

namespace hh {

void RegisterEngineTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterCoreTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterNavTypes(registry);
    RegisterAnimTypes(registry);
    RegisterRigTypes(registry);
    RegisterVcamTypes(registry);
    RegisterAudioTypes(registry);
    RegisterUITypes(registry);
}

namespace {

// Begins with the defaults of NavGridSettings and replaces just the fields the project gives, so
// an absent cell size, for example, keeps the default one.
NavGridSettings GridOf(const ProjectSettings::Navigation& navigation) {
    NavGridSettings grid;
    grid.cellSize = navigation.cellSize.value_or(grid.cellSize);
    grid.agentRadius = navigation.agentRadius.value_or(grid.agentRadius);
    grid.agentHeight = navigation.agentHeight.value_or(grid.agentHeight);
    grid.sampleDistance = navigation.sampleDistance.value_or(grid.sampleDistance);
    return grid;
}

}  // namespace

void ApplyProjectSettings(Engine* engine, const ProjectSettings& settings) {
    for (int a = 0; a < LayerMask::LayerCount; ++a) {
        // b starts at a, so a pair is visited once and a layer also meets itself: (1, 2) comes up,
        // (2, 1) does not.
        for (int b = a; b < LayerMask::LayerCount; ++b)
            Physics::SetLayerCollision(a, b, settings.LayersCollide(a, b));
    }
    // A name that matches no ease falls back to OutQuad.
    Tweens::defaultEaseType = EaseFromName(settings.defaultEase).value_or(Ease::OutQuad);
    // By now the static settings are in place, so a null engine, or one without navigation, still
    // gets the collision matrix and the default ease.
    NavSystem* nav = engine ? engine->GetSystem<NavSystem>() : nullptr;
    if (!nav) return;
    nav->SetSettings(GridOf(settings.navigation));
    nav->SetWalkableLayers(settings.navigation.walkableLayers);
}

void AddEngineSystems(Engine& engine) {
    // Once per run: settings applied later reach whichever engine is running then.
    static const auto listening = ProjectSettings::Applied().AddListener(
        [](const ProjectSettings& settings) { ApplyProjectSettings(Engine::Current(), settings); });
    (void)listening;
    const ProjectSettings& settings = ProjectSettings::Current();
    // Null because the navigation system does not exist yet; it receives the same grid and layers
    // from its constructor below.
    ApplyProjectSettings(nullptr, settings);
    engine.AddSystem<Sdk>();
    engine.AddSystem<PhysicsSystem>();
    // Input is fed by the event that the host loop invokes for the SDL events it passes on.
    engine.AddSystem<InputSystem>().Listen(HostEvents::Received());
    engine.AddSystem<MouseEvents>();
    engine.AddSystem<EventSystem>();
    engine.AddSystem<NavSystem>(GridOf(settings.navigation), settings.navigation.walkableLayers);
    engine.AddSystem<AnimSystem>();
    engine.AddSystem<RigSystem>();
    engine.AddSystem<TweenSystem>();
    engine.AddSystem<VirtualCameraSystem>();
    engine.AddSystem<AudioSystem>();
    // The UI draws over the scene as the renderer's overlay, so windows and screenshots show it.
    auto& render = engine.AddSystem<RenderSystem>();
    auto& ui = engine.AddSystem<UIRenderSystem>();
    // The overlay holds references to both systems, so they must stay alive for as long as it can
    // be drawn. The context is looked up at each draw because the host attaches it after this
    // function returns; without one the UI is skipped.
    render.AddOverlay(0, [&render, &ui](const OverlayTarget&) {
        FrameProfile::Scope profile(FramePhase::UI);
        if (const GraphicsContext* context = render.Context()) ui.Draw(*context);
    });
}

}  // namespace hh
