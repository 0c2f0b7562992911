#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavBox.h"
#include "platform/nav/NavGrid.h"
#include "platform/physics/PhysicsSystem.h"

namespace hh {

class NavMeshAgent;
class NavMeshBounds;
class NavMeshObstacle;
class NavMeshSource;

// The engine's navigation: the one grid that every agent and obstacle uses, baked from the boxes of
// the live NavMeshSource components and of the physics world's static colliders. A change of
// sources (or of the static colliders) re-bakes before the grid's next use; obstacles only carve and
// free cells. Each frame, after Update and the routines, obstacles follow their transforms and then
// agents move.
class NavSystem : public EngineSystem {
public:
    NavSystem() = default;
    NavSystem(const NavGridSettings& settings, uint32_t walkableLayers)
        : settings(settings), walkableLayers(walkableLayers) {}

    // The running engine's navigation, or null when there is no engine or it has none.
    static NavSystem* Current();

    // Cell size, agent radius and height, sample distance; a change re-bakes.
    void SetSettings(const NavGridSettings& settings);
    const NavGridSettings& Settings() const { return settings; }
    // Layers (bit per layer) whose boxes are floors; a box of another layer counts as an obstacle.
    // Every layer by default.
    void SetWalkableLayers(uint32_t mask);
    bool IsWalkableLayer(int layer) const;

    // The next use of the grid re-bakes it.
    void MarkSourcesChanged() { sourcesChanged = true; }
    // Gathers every source and bakes now; live obstacles are carved into the new grid and agents
    // re-plan.
    void Bake();
    // Number of bakes so far (carving never bakes).
    int BakeCount() const { return bakeCount; }
    // The grid, re-baked first when its sources have changed.
    NavGrid& Grid();
    // A path for an agent of another radius, on a grid baked from the same sources with that radius
    // (dynamic obstacles left out). The grid is kept, and re-baked in its own memory at its next use
    // after the sources change; callers that round their radii share grids. The `obstacles` boxes
    // carve that grid for this query only.
    void FindPath(const Vector3& start, const Vector3& goal, float agentRadius, NavPath& path,
                  std::span<const Bounds> obstacles = {});

    void AddSource(NavMeshSource& source);
    void RemoveSource(NavMeshSource& source);
    void AddBounds(NavMeshBounds& bounds);
    void RemoveBounds(NavMeshBounds& bounds);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);

    void AfterUpdate() override;
    // The unloaded scene's sources leave the bake input.
    void SceneUnloading(Scene& scene) override;

private:
    struct RadiusGrid {
        float radius;
        int bake;  // the bake whose input it holds
        NavGrid grid;
    };

    bool SourcesMoved();
    // The settings of this bake: the live bounds volumes' box, when there are any, limits the grid.
    void GatherBounds();
    NavGrid& GridForRadius(float agentRadius);
    // Whether the physics world's static colliders changed since the last bake.
    bool StaticsChanged() const;

    NavGrid grid;
    // Grids for other agent radii.
    std::vector<RadiusGrid> radiusGrids;
    NavGridSettings settings;
    NavGridSettings bakeSettings;
    uint32_t walkableLayers = ~0u;
    bool sourcesChanged = false;
    int bakeCount = 0;
    uint64_t staticVersion = 0;
    std::vector<Ref<NavMeshSource>> sources;
    std::vector<Ref<NavMeshBounds>> boundsVolumes;
    std::vector<Ref<NavMeshAgent>> agents;
    std::vector<Ref<NavMeshObstacle>> obstacles;
    std::vector<NavBakeBox> boxScratch;
    std::vector<PhysicsSystem::StaticBox> colliderScratch;
    // The last bake's input, kept for the grids of other radii.
    std::vector<Bounds> floors;
    std::vector<Bounds> statics;
};

}  // namespace hh
