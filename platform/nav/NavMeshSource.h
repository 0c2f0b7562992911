#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavBox.h"

namespace hh {

class NavSystem;

// A box of bake input while it is active and enabled: a walkable floor (its top face) or, when
// `walkable` is false or its object's layer is not a walkable layer, a static obstacle. Enabling,
// disabling, moving or resizing it re-bakes the grid before its next use, so activating a level
// bakes that level's floors.
class NavMeshSource : public Behaviour {
public:
    Vector3 center{0};  // local space
    Vector3 size{1};    // local space
    bool walkable = true;

    static void Describe(TypeBuilder<NavMeshSource>& type);

    void OnEnable() override;
    void OnDisable() override;

    // The box as the next bake would take it.
    NavBakeBox BakeBox(const NavSystem& system) const;
    // Appends the box to the bake input and remembers it.
    void Gather(const NavSystem& system, std::vector<NavBakeBox>& boxes);
    // True when the box differs from the one last gathered.
    bool ChangedSinceGather(const NavSystem& system);

private:
    GatheredBox gathered;
    bool gatheredWalkable = true;
};

}  // namespace hh
