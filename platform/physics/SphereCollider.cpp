/*
 * Builds a Bullet sphere from the collider's fields, and lists those fields for its key and type
 * description.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/core/TypeRegistry.h"

namespace hh {

ColliderShape SphereCollider::CreateShape(const Vector3& scale, bool /*dynamic*/) const {
    ColliderShape built;
    float largest = std::max({scale.x, scale.y, scale.z});
    // Radius 0.5 at scale (1, 3, 2) gives 1.5; center is not applied here.
    built.shape = std::make_unique<btSphereShape>(std::abs(radius) * largest);
    return built;
}

ColliderKey SphereCollider::Key() const {
    return {radius, center.x, center.y, center.z, 0, 0, 0, 0};
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

}  // namespace hh
