#include "platform/app/EngineTypes.h"

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"

namespace hh {

void RegisterEngineTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterCoreTypes(registry);
    RegisterRenderTypes(registry);
}

void AddEngineSystems(Engine& engine) {
    engine.AddSystem<RenderSystem>();
}

}  // namespace hh
