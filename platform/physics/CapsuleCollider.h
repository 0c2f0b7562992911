#pragma once

#include "platform/physics/Collider.h"

namespace hh {

template <class T>
class TypeBuilder;

// A capsule of `radius` and total `height` (caps included) along axis `direction` (0 X, 1 Y, 2 Z).
class CapsuleCollider : public Collider {
public:
    Vector3 center{0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    ColliderShape CreateShape(const Vector3& scale, bool dynamic) const override;
    ColliderKey Key() const override;

    static void Describe(TypeBuilder<CapsuleCollider>& type);
    Vector3 Center() const override { return center; }
};

}  // namespace hh
