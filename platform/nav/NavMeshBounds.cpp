/*
 * Registers a box with the navigation system while enabled. Gather hands over the world box during
 * a bake, and ChangedSinceGather later compares the present transform and fields with what was
 * gathered, so that a moved or resized volume leads to a new bake.
 */
#include "platform/nav/NavMeshBounds.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavSystem.h"

namespace hh {

void NavMeshBounds::Describe(TypeBuilder<NavMeshBounds>& type) {
    type.Field("center", &NavMeshBounds::center).Field("size", &NavMeshBounds::size);
}

void NavMeshBounds::OnEnable() {
    NavSystem* system = NavSystem::Current();
    if (!system) {
        Debug::LogError("NavMeshBounds on '{}': the engine has no NavSystem; nothing is bounded",
                        gameObject().name);
        return;
    }
    system->AddBounds(*this);
}

void NavMeshBounds::OnDisable() {
    if (NavSystem* system = NavSystem::Current()) system->RemoveBounds(*this);
}

const Bounds& NavMeshBounds::Gather() {
    return gathered.Take(transform(), center, size);
}

bool NavMeshBounds::ChangedSinceGather() {
    return gathered.Moved(transform(), center, size);
}

}  // namespace hh
