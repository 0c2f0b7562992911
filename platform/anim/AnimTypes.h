#pragma once

namespace hh {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace hh
