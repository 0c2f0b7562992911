/*
 * Declares the one call that registers the autoplay components.
 */
#pragma once

namespace hh {
class TypeRegistry;
}

void RegisterAutoplayTypes(hh::TypeRegistry& registry);
