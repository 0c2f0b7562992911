/*
 * Declares the call that enters the physics components in a registry.
 */
#pragma once

namespace hh {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace hh
