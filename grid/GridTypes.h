/*
 * Declares the call that registers the grid folder's component types.
 */
#pragma once

namespace hh {
class TypeRegistry;
}

void RegisterGridTypes(hh::TypeRegistry& registry);
