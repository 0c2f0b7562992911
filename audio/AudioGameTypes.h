#pragma once

namespace hh {
class TypeRegistry;
}

// The game's sound effect components (the engine's audio types are registered by the platform).
void RegisterAudioGameTypes(hh::TypeRegistry& registry);
