/*
 * Adds the virtual camera and the brain to a type registry under fixed names.
 */
#include "platform/vcam/VcamTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"

namespace hh {

void RegisterVcamTypes(TypeRegistry& registry) {
    registry.Add<VirtualCamera>("VirtualCamera");
    registry.Add<CameraBrain>("CameraBrain");
}

}  // namespace hh
