/*
 * Turns a component's local box into an axis-aligned world box and remembers the one last taken,
 * so that later calls can tell cheaply whether it has moved.
 */
#include "platform/nav/NavBox.h"

#include "platform/core/Transform.h"

namespace hh {

Bounds WorldBox(const Transform& transform, const Vector3& center, const Vector3& size) {
    const Matrix4& toWorld = transform.LocalToWorldMatrix();
    Vector3 half = size * 0.5f;
    Bounds box{Vector3(toWorld * Vector4(center, 1)), Vector3(0)};
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` pick the signs: 5 is binary 101, giving +x, -y, +z.
        Vector3 local = center + Vector3((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                         (corner & 4) ? half.z : -half.z);
        box.Encapsulate(Vector3(toWorld * Vector4(local, 1)));
    }
    return box;
}

const Bounds& GatheredBox::Take(const Transform& transform, const Vector3& center, const Vector3& size) {
    box = WorldBox(transform, center, size);
    stamp = transform.ChangeStamp();
    takenCenter = center;
    takenSize = size;
    return box;
}

bool GatheredBox::Moved(const Transform& transform, const Vector3& center, const Vector3& size) {
    // The box is only recomputed when the fields or the pose may have moved it.
    if (transform.ChangeStamp() == stamp && center == takenCenter && size == takenSize) return false;
    Bounds now = WorldBox(transform, center, size);
    if (now.center != box.center || now.extents != box.extents) return true;
    // The pose or the fields changed but the world box did not: remembering the new values makes
    // the next call cheap again.
    stamp = transform.ChangeStamp();
    takenCenter = center;
    takenSize = size;
    return false;
}

}  // namespace hh
