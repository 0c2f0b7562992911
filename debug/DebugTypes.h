#pragma once

namespace hh {
class TypeRegistry;
}

// Debug drawing, the designers' event forwarders and the small single-purpose behaviours.
void RegisterDebugTypes(hh::TypeRegistry& registry);
