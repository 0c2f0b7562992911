/*
 * Declares the call that registers the virtual camera component types.
 */
#pragma once

namespace hh {

class TypeRegistry;

void RegisterVcamTypes(TypeRegistry& registry);

}  // namespace hh
