#pragma once

namespace hh {

class TypeRegistry;

// The animator and the controller asset kind (content/animators).
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace hh
