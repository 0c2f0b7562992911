/*
 * Adds Behaviour and Transform to the given registry, each under its own class name.
 */
#include "platform/core/CoreTypes.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

void RegisterCoreTypes(TypeRegistry& registry) {
    registry.Add<Behaviour>("Behaviour");
    registry.Add<Transform>("Transform");
}

}  // namespace hh
