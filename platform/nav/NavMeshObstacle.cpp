/*
 * Keeps one carved box in the grid in step with a transform. Sync adds, moves or removes the
 * carving as needed, and Release takes it out. `carveId` ties the two together: it is the grid's
 * handle for the box, and negative while nothing is carved.
 */
#include "platform/nav/NavMeshObstacle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavBox.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavSystem.h"

namespace hh {

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& type) {
    type.Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Field("carving", &NavMeshObstacle::carving);
}

void NavMeshObstacle::OnEnable() {
    NavSystem* system = NavSystem::Current();
    if (!system) {
        Debug::LogError("NavMeshObstacle on '{}': the engine has no NavSystem; nothing is carved",
                        gameObject().name);
        return;
    }
    system->AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    if (NavSystem* system = NavSystem::Current()) system->RemoveObstacle(*this);
}

Bounds NavMeshObstacle::WorldBounds() const {
    return WorldBox(transform(), center, size);
}

void NavMeshObstacle::Sync(NavGrid& grid) {
    if (!carving || !IsActiveAndEnabled()) {
        // Turning `carving` off takes effect here at the next Sync; later calls find no carving
        // and do nothing.
        Release(grid);
        return;
    }
    // Most obstacles stand still: the box is only recomputed when the pose or the fields changed.
    if (carveId >= 0 && transform().ChangeStamp() == carvedStamp && center == carvedCenter &&
        size == carvedSize) {
        return;
    }
    Bounds box = WorldBounds();
    if (carveId < 0) {
        carveId = grid.AddObstacle(box);
    } else {
        grid.MoveObstacle(carveId, box);
    }
    // These three must match what was just carved, since the early return above trusts them to
    // skip unchanged obstacles.
    carvedStamp = transform().ChangeStamp();
    carvedCenter = center;
    carvedSize = size;
}

void NavMeshObstacle::Release(NavGrid& grid) {
    if (carveId < 0) return;
    grid.RemoveObstacle(carveId);
    // Forgetting the handle makes a second Release harmless and the next Sync add a new box.
    carveId = -1;
}

}  // namespace hh
