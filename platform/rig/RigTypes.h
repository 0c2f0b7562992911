/*
 * Declares the function that adds the rig's types to a registry.
 */
#pragma once

namespace hh {

class TypeRegistry;

void RegisterRigTypes(TypeRegistry& registry);

}  // namespace hh
