/*
 * Measures a path, heights included, and resets one to empty and Failed.
 */
#include "platform/nav/NavPath.h"

namespace hh {

float NavPath::Length() const {
    float length = 0;
    // Starts at the second corner, so an empty or one-corner path has length 0.
    for (size_t k = 1; k < corners.size(); ++k) length += glm::length(corners[k] - corners[k - 1]);
    return length;
}

void NavPath::Clear() {
    status = NavPathStatus::Failed;
    corners.clear();
}

}  // namespace hh
