#pragma once

namespace hh {
class TypeRegistry;
}

// Registers the panels, the collectable effect and the settings window.
void RegisterUiTypes(hh::TypeRegistry& registry);
