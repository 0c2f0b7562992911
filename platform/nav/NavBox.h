#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace hh {

class Transform;

// One box of bake input in world space: a floor whose top face agents walk on, or a static obstacle.
struct NavBakeBox {
    Bounds bounds;
    bool walkable = true;
};

// The world box that holds the local box (`center`, `size`) as `transform` places it.
Bounds WorldBox(const Transform& transform, const Vector3& center, const Vector3& size);

// The world box of a component's local box as the last bake took it, so that a still component
// costs one stamp comparison a frame.
class GatheredBox {
public:
    // Takes the box as it is now and returns it.
    const Bounds& Take(const Transform& transform, const Vector3& center, const Vector3& size);
    // True when the world box differs from the one taken.
    bool Moved(const Transform& transform, const Vector3& center, const Vector3& size);

private:
    Bounds box;
    uint64_t stamp = 0;
    Vector3 takenCenter{0};
    Vector3 takenSize{0};
};

}  // namespace hh
