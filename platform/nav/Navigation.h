#pragma once

#include <optional>
#include <span>

#include "platform/core/Math.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavPath.h"

namespace hh {

// The navigation queries game code calls, on the running engine's NavSystem. Without one each call
// logs an error and reports failure.
class Navigation {
public:
    // A path from `start` to `goal`; false when it fails (the start is not on the grid).
    static bool CalculatePath(const Vector3& start, const Vector3& goal, NavPath& path);
    // The same for an agent of `agentRadius` rather than the project's radius, kept clear of the
    // `obstacles` boxes too for this query alone.
    static bool CalculatePath(const Vector3& start, const Vector3& goal, float agentRadius, NavPath& path,
                              std::span<const Bounds> obstacles = {});
    // The walkable point nearest to `point` within `maxDistance`.
    static std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance);
    // Walks the straight line over the grid; `hit` says where the walkable area stops it.
    static bool Raycast(const Vector3& from, const Vector3& to, NavRaycastHit& hit);
};

}  // namespace hh
