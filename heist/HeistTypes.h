/*
 * Declares the call that makes the heist components known to a registry.
 */
#pragma once

namespace hh {
class TypeRegistry;
}

void RegisterHeistTypes(hh::TypeRegistry& registry);
