#include "platform/app/EngineTypes.h"

#include "platform/app/HostEvents.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderSystem.h"

#include "platform/anim/AnimSystem.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/input/MouseEvents.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/rig/RigSystem.h"
#include "platform/rig/RigTypes.h"
#include "platform/sdk/Sdk.h"
#include "platform/tween/TweenSystem.h"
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

void AddEngineSystems(Engine& engine) {
    engine.AddSystem<Sdk>();
    engine.AddSystem<PhysicsSystem>();
    engine.AddSystem<InputSystem>().Listen(HostEvents::Received());
    engine.AddSystem<MouseEvents>();
    engine.AddSystem<EventSystem>();
    engine.AddSystem<NavSystem>();
    engine.AddSystem<AnimSystem>();
    engine.AddSystem<RigSystem>();
    engine.AddSystem<TweenSystem>();
    engine.AddSystem<VirtualCameraSystem>();
    engine.AddSystem<AudioSystem>();
    // The UI draws over the scene as the renderer's overlay, so windows and screenshots show it.
    auto& render = engine.AddSystem<RenderSystem>();
    auto& ui = engine.AddSystem<UIRenderSystem>();
    render.AddOverlay(0, [&render, &ui](const OverlayTarget&) {
        FrameProfile::Scope profile(FramePhase::UI);
        if (const GraphicsContext* context = render.Context()) ui.Draw(*context);
    });
}

}  // namespace hh
