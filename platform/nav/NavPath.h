#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace hh {

enum class NavPathStatus {
    Complete,  // ends at the destination (or the walkable point nearest to it)
    Partial,   // the destination is unreachable: ends at the reachable point nearest to it
    Failed,    // the start is not on or near the walkable area
};

// A path as its corners: world points at floor height, from the start to the end.
struct NavPath {
    NavPathStatus status = NavPathStatus::Failed;
    std::vector<Vector3> corners;

    // Sum of the corner-to-corner distances.
    float Length() const;
    void Clear();
};

}  // namespace hh
