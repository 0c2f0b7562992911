#include "platform/app/EngineTypes.h"

#include "platform/anim/AnimSystem.h"
#include "platform/anim/AnimTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderTypes.h"
#include "platform/rig/RigSystem.h"
#include "platform/rig/RigTypes.h"

namespace hh {

void RegisterEngineTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterCoreTypes(registry);
    RegisterRenderTypes(registry);
    RegisterAnimTypes(registry);
    RegisterRigTypes(registry);
}

void AddEngineSystems(Engine& engine) {
    engine.AddSystem<AnimSystem>();
    engine.AddSystem<RigSystem>();
}

}  // namespace hh
