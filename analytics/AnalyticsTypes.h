/*
 * Declares the analytics registration, with the registry only forward-declared.
 */
#pragma once

namespace hh {
class TypeRegistry;
}

void RegisterAnalyticsTypes(hh::TypeRegistry& registry);
