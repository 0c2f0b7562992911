#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavBox.h"

namespace hh {

// While active and enabled, the grid covers this box's XZ footprint alone: floors and obstacles
// beyond it are left out of the bake, so a level's grid is the size of its play area however far
// its ground reaches. Several live ones cover the box that holds them all. Enabling, disabling,
// moving or resizing it re-bakes before the grid's next use.
class NavMeshBounds : public Behaviour {
public:
    Vector3 center{0};  // local space
    Vector3 size{1};    // local space

    static void Describe(TypeBuilder<NavMeshBounds>& type);

    void OnEnable() override;
    void OnDisable() override;

    // The world box, taken for the next bake.
    const Bounds& Gather();
    // True when the world box differs from the one last gathered.
    bool ChangedSinceGather();

private:
    GatheredBox gathered;
};

}  // namespace hh
