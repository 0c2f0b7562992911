#pragma once

namespace hh {

class TypeRegistry;

// The audio source and the clip (content/sounds) and mixer (content/mixers) asset kinds.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace hh
