/*
 * Declares the one call that adds the framework's component types to a registry.
 */
#pragma once

namespace hh {
class TypeRegistry;
}

void RegisterFrameworkTypes(hh::TypeRegistry& registry);
