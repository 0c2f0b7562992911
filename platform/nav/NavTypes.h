/*
 * Declares the function that adds the navigation types to a registry.
 */
#pragma once

namespace hh {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& registry);

}  // namespace hh
