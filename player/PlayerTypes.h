/*
 * Declares the one function that registers the player components.
 */
#pragma once

namespace hh {
class TypeRegistry;
}

void RegisterPlayerTypes(hh::TypeRegistry& registry);
