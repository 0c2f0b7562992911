#include "platform/app/EngineTypes.h"

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/input/MouseEvents.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRenderSystem.h"
#include "platform/ui/UITypes.h"

namespace hh {

void RegisterEngineTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterCoreTypes(registry);
    RegisterRenderTypes(registry);
    RegisterUITypes(registry);
}

void AddEngineSystems(Engine& engine) {
    engine.AddSystem<InputSystem>();
    engine.AddSystem<MouseEvents>();
    engine.AddSystem<EventSystem>();
    // The UI draws over everything: it stays after the renderer.
    engine.AddSystem<UIRenderSystem>();
}

}  // namespace hh
