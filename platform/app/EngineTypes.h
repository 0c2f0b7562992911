#pragma once

namespace hh {

class Engine;
struct ProjectSettings;

// Registers the component types of every engine folder.
void RegisterEngineTypes();

// Adds the engine services (physics, navigation, input, tweens, cameras, audio, rendering) in
// the order their frame steps run, navigation with the project's settings. From then on every
// applied ProjectSettings reaches the running engine's systems.
void AddEngineSystems(Engine& engine);

// Hands each system its part of the settings: the collision matrix to physics, the default ease
// to tweens, the grid and walkable layers to the navigation of `engine` (when there is one).
void ApplyProjectSettings(Engine* engine, const ProjectSettings& settings);

}  // namespace hh
