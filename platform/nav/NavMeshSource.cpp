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

NavBakeBox NavMeshSource::BakeBox(const NavSystem& system) const {
    return {WorldBox(transform(), center, size), walkable && system.IsWalkableLayer(gameObject().layer)};
}

void NavMeshSource::Gather(const NavSystem& system, std::vector<NavBakeBox>& boxes) {
    gathered = BakeBox(system);
    gatheredStamp = transform().ChangeStamp();
    gatheredCenter = center;
    gatheredSize = size;
    boxes.push_back(gathered);
}

bool NavMeshSource::ChangedSinceGather(const NavSystem& system) {
    bool walkableNow = walkable && system.IsWalkableLayer(gameObject().layer);
    if (walkableNow != gathered.walkable) return true;
    // The box is only recomputed when the fields or the pose may have moved it.
    if (transform().ChangeStamp() == gatheredStamp && center == gatheredCenter && size == gatheredSize) {
        return false;
    }
    NavBakeBox now = BakeBox(system);
    if (now.bounds.center != gathered.bounds.center || now.bounds.extents != gathered.bounds.extents)
        return true;
    gatheredStamp = transform().ChangeStamp();
    gatheredCenter = center;
    gatheredSize = size;
    return false;
}

}  // namespace hh
