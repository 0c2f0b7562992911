/*
 * Declares the function that registers render types with a TypeRegistry.
 */
#pragma once

namespace hh {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace hh
