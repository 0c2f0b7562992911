/*
 * Registers the four navigation types with the given registry, pairing each C++ type with the
 * string name passed to `Add`.
 */
#include "platform/nav/NavTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBounds.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSource.h"

namespace hh {

void RegisterNavTypes(TypeRegistry& registry) {
    registry.Add<NavMeshAgent>("NavMeshAgent");
    registry.Add<NavMeshBounds>("NavMeshBounds");
    registry.Add<NavMeshObstacle>("NavMeshObstacle");
    registry.Add<NavMeshSource>("NavMeshSource");
}

}  // namespace hh
