#include "platform/app/EngineTypes.h"

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/render/RenderTypes.h"

namespace hh {

void RegisterEngineTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterCoreTypes(registry);
    RegisterRenderTypes(registry);
    RegisterNavTypes(registry);
}

void AddEngineSystems(Engine& engine) {
    engine.AddSystem<NavSystem>();
}

}  // namespace hh
