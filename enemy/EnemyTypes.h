/*
 * Declares the call that enters the enemy components into a registry.
 */
#pragma once

namespace hh {
class TypeRegistry;
}

void RegisterEnemyTypes(hh::TypeRegistry& registry);
