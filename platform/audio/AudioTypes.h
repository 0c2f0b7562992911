#pragma once

namespace hh {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace hh
