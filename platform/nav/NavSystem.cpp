/*
 * Owns the shared grid and decides when to bake it. Changes only set a flag or show up as a new
 * physics version; Grid() checks both and bakes when needed, so several changes between two uses
 * cost one bake. Bake leaves its floors, obstacles and settings behind, and GridForRadius builds
 * the grids of other radii from them. AfterUpdate drives each frame: it looks for moved sources,
 * brings the grid up to date, then syncs obstacles and steps agents.
 */
#include "platform/nav/NavSystem.h"

#include <algorithm>
#include <optional>

#include "platform/core/FrameProfile.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBounds.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSource.h"

namespace hh {

namespace {

// Adding an item twice keeps a single entry.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(item);
}

// Also drops the entries of destroyed components.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& entry) { return !entry || entry == &item; });
}

}  // namespace

NavSystem* NavSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<NavSystem>() : nullptr;
}

void NavSystem::SetSettings(const NavGridSettings& newSettings) {
    settings = newSettings;
    MarkSourcesChanged();
}

void NavSystem::SetWalkableLayers(uint32_t mask) {
    walkableLayers = mask;
    MarkSourcesChanged();
}

// The range check keeps the shift within the mask's 32 bits; a layer outside it is not walkable.
// With mask 5 (binary 101), layers 0 and 2 are walkable and layer 1 is not.
bool NavSystem::IsWalkableLayer(int layer) const {
    return layer >= 0 && layer < 32 && (walkableLayers >> layer & 1u) != 0;
}

void NavSystem::Bake() {
    sourcesChanged = false;
    // Also serves as the stamp that tells GridForRadius its grids are out of date, so it rises
    // even when there turn out to be no floors.
    ++bakeCount;
    boxScratch.clear();
    for (const Ref<NavMeshSource>& source : sources) {
        if (NavMeshSource* live = source.Get()) live->Gather(*this, boxScratch);
    }
    if (PhysicsSystem* physics = PhysicsSystem::Current()) {
        colliderScratch.clear();
        physics->GatherStaticBoxes(colliderScratch);
        // Read after gathering: the world brought up to date on the way is in these boxes.
        staticVersion = physics->StaticVersion();
        for (const auto& box : colliderScratch)
            boxScratch.push_back({box.bounds, IsWalkableLayer(box.layer)});
    }
    // Has to run before the grid is baked, as it fills bakeSettings.
    GatherBounds();
    floors.clear();
    statics.clear();
    for (const NavBakeBox& box : boxScratch) (box.walkable ? floors : statics).push_back(box.bounds);
    // A scene without floors has no navigation; that is no error.
    if (floors.empty()) {
        grid.Clear();
        return;
    }
    // Agents see the new grid version and re-plan on their next step.
    grid.Bake(floors, statics, bakeSettings);
}

void NavSystem::GatherBounds() {
    // Starts from a fresh copy, so the area of a volume that has since gone does not linger from
    // the last bake.
    bakeSettings = settings;
    std::optional<Bounds> area;
    for (const Ref<NavMeshBounds>& volume : boundsVolumes) {
        NavMeshBounds* live = volume.Get();
        if (!live) continue;
        const Bounds& box = live->Gather();
        // The volumes are merged into one box, gaps included: spans 0 to 2 and 5 to 6 on an axis
        // give 0 to 6.
        if (area) {
            area->Encapsulate(box);
        } else {
            area = box;
        }
    }
    if (area) bakeSettings.bounds = area;
}

NavGrid& NavSystem::Grid() {
    if (sourcesChanged || StaticsChanged()) Bake();
    return grid;
}

void NavSystem::FindPath(const Vector3& start, const Vector3& goal, float agentRadius, NavPath& path,
                         std::span<const Bounds> obstacles) {
    // The reference points into radiusGrids and holds only until another radius is added, so it is
    // used at once and not kept.
    NavGrid& own = GridForRadius(agentRadius);
    own.CarveForQuery(obstacles);
    own.FindPath(start, goal, path);
    // Freeing restores the baked cells exactly, so the grid serves the next query unchanged.
    own.ClearQueryCarve();
}

NavGrid& NavSystem::GridForRadius(float agentRadius) {
    // Called for its effect: it brings floors, statics, bakeSettings and bakeCount up to date
    // before they are read below.
    Grid();
    // Radii are matched exactly, so 0.3 and 0.31 each get a grid.
    auto found = std::find_if(radiusGrids.begin(), radiusGrids.end(),
                              [agentRadius](const RadiusGrid& entry) { return entry.radius == agentRadius; });
    // A new entry starts with bake -1, which no bakeCount equals, so it is filled below.
    if (found == radiusGrids.end())
        found = radiusGrids.insert(radiusGrids.end(), {agentRadius, -1, NavGrid()});
    if (found->bake == bakeCount) return found->grid;
    found->bake = bakeCount;
    if (floors.empty()) {
        found->grid.Clear();
        return found->grid;
    }
    NavGridSettings own = bakeSettings;
    own.agentRadius = agentRadius;
    found->grid.Bake(floors, statics, own);
    return found->grid;
}

void NavSystem::AddSource(NavMeshSource& source) {
    AddOnce(sources, source);
    MarkSourcesChanged();
}

void NavSystem::RemoveSource(NavMeshSource& source) {
    RemoveFrom(sources, source);
    MarkSourcesChanged();
}

void NavSystem::AddBounds(NavMeshBounds& bounds) {
    AddOnce(boundsVolumes, bounds);
    MarkSourcesChanged();
}

void NavSystem::RemoveBounds(NavMeshBounds& bounds) {
    RemoveFrom(boundsVolumes, bounds);
    MarkSourcesChanged();
}

void NavSystem::AddAgent(NavMeshAgent& agent) {
    AddOnce(agents, agent);
}

void NavSystem::RemoveAgent(NavMeshAgent& agent) {
    RemoveFrom(agents, agent);
}

void NavSystem::AddObstacle(NavMeshObstacle& obstacle) {
    AddOnce(obstacles, obstacle);
    // Uses the grid as it stands rather than Grid(), so enabling an obstacle does not set off a
    // bake.
    obstacle.Sync(grid);
}

void NavSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    // Done here because an obstacle that has left the list gets no more Sync calls from
    // AfterUpdate.
    obstacle.Release(grid);
    RemoveFrom(obstacles, obstacle);
}

// Stops at the first change found, since one is enough to re-bake everything.
bool NavSystem::SourcesMoved() {
    for (const Ref<NavMeshSource>& source : sources) {
        NavMeshSource* live = source.Get();
        if (live && live->ChangedSinceGather(*this)) return true;
    }
    for (const Ref<NavMeshBounds>& volume : boundsVolumes) {
        NavMeshBounds* live = volume.Get();
        if (live && live->ChangedSinceGather()) return true;
    }
    return false;
}

// Without a physics system there are no static colliders to follow, so the answer is false.
bool NavSystem::StaticsChanged() const {
    const PhysicsSystem* physics = PhysicsSystem::Current();
    return physics && physics->StaticVersion() != staticVersion;
}

void NavSystem::AfterUpdate() {
    FrameProfile::Scope profile(FramePhase::Navigation);
    // Moves are found by polling, and before Grid() is called, so the bake happens within this
    // same frame.
    if (SourcesMoved()) MarkSourcesChanged();
    NavGrid& current = Grid();
    // Obstacles first, so agents plan on this frame's grid.
    for (size_t i = 0; i < obstacles.size(); ++i) {
        if (NavMeshObstacle* obstacle = obstacles[i].Get()) obstacle->Sync(current);
    }
    for (size_t i = 0; i < agents.size(); ++i) {
        if (NavMeshAgent* agent = agents[i].Get()) agent->Step(current, Time::deltaTime);
    }
}

// Only marks the change; the bake waits for the grid's next use and skips sources whose Ref has
// become null.
void NavSystem::SceneUnloading(Scene& /*scene*/) {
    MarkSourcesChanged();
}

}  // namespace hh
