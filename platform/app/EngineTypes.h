#pragma once

namespace hh {

class Engine;

// Registers the component types of every engine folder.
void RegisterEngineTypes();

// Adds the engine services (physics, navigation, input, tweens, cameras, audio, rendering) in
// the order their frame steps run.
void AddEngineSystems(Engine& engine);

}  // namespace hh
