#include "platform/app/EngineTypes.h"

#include "platform/anim/AnimSystem.h"
#include "platform/anim/AnimTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderTypes.h"

namespace hh {

void RegisterEngineTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterCoreTypes(registry);
    RegisterRenderTypes(registry);
    RegisterAnimTypes(registry);
}

void AddEngineSystems(Engine& engine) {
    engine.AddSystem<AnimSystem>();
}

}  // namespace hh
