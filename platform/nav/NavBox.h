#pragma once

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

}  // namespace hh
