/*
 * Registers the three rig component types under the string names by which the type registry knows
 * them.
 */
#include "platform/rig/RigTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/rig/HumanoidRig.h"
#include "platform/rig/LimbIK.h"
#include "platform/rig/Puppet.h"

namespace hh {

void RegisterRigTypes(TypeRegistry& registry) {
    registry.Add<HumanoidRig>("HumanoidRig");
    registry.Add<LimbIK>("LimbIK");
    registry.Add<Puppet>("Puppet");
}

}  // namespace hh
