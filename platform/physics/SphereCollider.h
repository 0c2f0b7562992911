#pragma once

#include "platform/physics/Collider.h"

namespace hh {

template <class T>
class TypeBuilder;

// A sphere of `radius` around `center`; the largest scale axis scales the radius.
class SphereCollider : public Collider {
public:
    Vector3 center{0};
    float radius = 0.5f;

    ColliderShape CreateShape(const Vector3& scale, bool dynamic) const override;
    ColliderKey Key() const override;

    static void Describe(TypeBuilder<SphereCollider>& type);
    Vector3 Center() const override { return center; }
};

}  // namespace hh
