/*
 * Supplies one box of bake input while enabled, as floor or obstacle. Gather appends the box and
 * remembers both its shape and its walkable flag; ChangedSinceGather compares the present state
 * with that memory to tell whether a new bake is due.
 */
#include "platform/nav/NavMeshSource.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavSystem.h"

namespace hh {

void NavMeshSource::Describe(TypeBuilder<NavMeshSource>& type) {
    type.Field("center", &NavMeshSource::center)
        .Field("size", &NavMeshSource::size)
        .Field("walkable", &NavMeshSource::walkable);
}

void NavMeshSource::OnEnable() {
    NavSystem* system = NavSystem::Current();
    if (!system) {
        Debug::LogError("NavMeshSource on '{}': the engine has no NavSystem; nothing is baked",
                        gameObject().name);
        return;
    }
    system->AddSource(*this);
}

void NavMeshSource::OnDisable() {
    if (NavSystem* system = NavSystem::Current()) system->RemoveSource(*this);
}

// Remembers nothing, so calling it does not affect ChangedSinceGather.
NavBakeBox NavMeshSource::BakeBox(const NavSystem& system) const {
    return {WorldBox(transform(), center, size), walkable && system.IsWalkableLayer(gameObject().layer)};
}

void NavMeshSource::Gather(const NavSystem& system, std::vector<NavBakeBox>& boxes) {
    gatheredWalkable = walkable && system.IsWalkableLayer(gameObject().layer);
    boxes.push_back({gathered.Take(transform(), center, size), gatheredWalkable});
}

bool NavMeshSource::ChangedSinceGather(const NavSystem& system) {
    // The flag is worked out afresh, so changing the object's layer counts as a change even when
    // the box stays put.
    bool walkableNow = walkable && system.IsWalkableLayer(gameObject().layer);
    return walkableNow != gatheredWalkable || gathered.Moved(transform(), center, size);
}

}  // namespace hh
