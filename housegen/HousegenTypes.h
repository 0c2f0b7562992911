#pragma once

namespace hh {
class TypeRegistry;
}

// Registers the generated-house components.
void RegisterHousegenTypes(hh::TypeRegistry& registry);
