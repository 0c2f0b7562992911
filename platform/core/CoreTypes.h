/*
 * Declares the function that adds the core component types to a registry.
 */
#pragma once

namespace hh {

class TypeRegistry;

void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace hh
