#pragma once

#include "platform/physics/Collider.h"

namespace hh {

template <class T>
class TypeBuilder;

// A box of `size` around `center`, in the object's frame.
class BoxCollider : public Collider {
public:
    Vector3 center{0};
    Vector3 size{1};

    ColliderShape CreateShape(const Vector3& scale, bool dynamic) const override;
    ColliderKey Key() const override;

    static void Describe(TypeBuilder<BoxCollider>& type);
    Vector3 Center() const override { return center; }
};

}  // namespace hh
