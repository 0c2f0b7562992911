#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/LayerMask.h"

namespace hh {

// The project's settings from content/project.json. This only reads them; the host hands each
// system its part (physics the collision matrix, tweens the default ease, navigation its grid and
// walkable layers) whenever settings are applied and when it creates the systems.
struct ProjectSettings {
    // The navigation grid's values; one left out keeps the grid's own default.
    struct Navigation {
        std::optional<float> cellSize, agentRadius, agentHeight, sampleDistance;
        // Bit per layer: boxes of these layers are floors, others obstacles.
        uint32_t walkableLayers = ~0u;
    };

    // Layer names by number ("" where a number has no layer).
    std::array<std::string, LayerMask::LayerCount> layers = LayerMask::DefaultNames();
    // The tags objects may carry.
    std::vector<std::string> tags{"Untagged", "MainCamera"};
    // Bit j of entry i: layers i and j collide. Every pair collides unless the file says otherwise.
    std::array<uint32_t, LayerMask::LayerCount> collisionMatrix = AllCollide();
    // Content paths of the scenes; the position in the list is the build index.
    std::vector<std::string> buildList;
    // Seconds of one fixed step; a file may set it from a thousandth to a tenth of a second.
    float fixedTimeStep = 0.02f;
    static constexpr float minFixedTimeStep = 0.001f;
    static constexpr float maxFixedTimeStep = 0.1f;
    std::string defaultEase = "OutQuad";
    Navigation navigation;

    bool LayersCollide(int a, int b) const;
    bool HasTag(const std::string& tag) const;

    // The settings in use (defaults until Load succeeds).
    static ProjectSettings& Current();
    // Reads the settings file (a content path), reports each bad value in one line and keeps its
    // default, then applies the result; false when the file cannot be read at all.
    static bool Load(const std::string& contentPath = "project.json");
    // Makes these the current settings: layer names and the fixed time step take effect, then
    // Applied is raised for the host to pass the rest on.
    void Apply() const;
    // Raised with the current settings after each Apply.
    static Event<const ProjectSettings&>& Applied();

private:
    static std::array<uint32_t, LayerMask::LayerCount> AllCollide();
};

}  // namespace hh
