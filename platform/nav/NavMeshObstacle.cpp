#include "platform/nav/NavMeshObstacle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavSystem.h"

namespace hh {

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
    const Matrix4& toWorld = transform().LocalToWorldMatrix();
    Vector3 half = size * 0.5f;
    Bounds box{Vector3(toWorld * Vector4(center, 1)), Vector3(0)};
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 local = center + Vector3((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                         (corner & 4) ? half.z : -half.z);
        box.Encapsulate(Vector3(toWorld * Vector4(local, 1)));
    }
    return box;
}

void NavMeshObstacle::Sync(NavGrid& grid) {
    if (!carving || !IsActiveAndEnabled()) {
        Release(grid);
        return;
    }
    Bounds box = WorldBounds();
    if (carveId < 0) {
        carveId = grid.AddObstacle(box);
    } else if (box.center != carvedBox.center || box.extents != carvedBox.extents) {
        grid.MoveObstacle(carveId, box);
    }
    carvedBox = box;
}

void NavMeshObstacle::Release(NavGrid& grid) {
    if (carveId < 0) return;
    grid.RemoveObstacle(carveId);
    carveId = -1;
}

}  // namespace hh
