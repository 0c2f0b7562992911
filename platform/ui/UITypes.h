/*
 * Declares the call that adds the UI types to a registry.
 */
#pragma once

namespace hh {

class TypeRegistry;

void RegisterUITypes(TypeRegistry& registry);

}  // namespace hh
