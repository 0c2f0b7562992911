#include "platform/render/RenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"

namespace hh {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Add<Camera>("Camera");
}

}  // namespace hh
