/*
 * Turns a radius, a total height and an axis index into one of Bullet's three capsule shapes,
 * applying the object's scale to the dimensions.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/core/TypeRegistry.h"

namespace hh {

ColliderShape CapsuleCollider::CreateShape(const Vector3& scale, bool /*dynamic*/) const {
    // The clamp keeps an out-of-range `direction` from indexing outside `scale`.
    int along = std::clamp(direction, 0, 2);
    float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    float r = std::abs(radius) * across;
    // Bullet's height excludes the caps. With radius 0.5, height 2, direction 1 and scale (1, 3,
    // 2), `across` is 2, `r` is 1 and the cylinder is 6 - 2 = 4. A height below two radii gives 0,
    // a sphere.
    float cylinder = std::max(0.0f, std::abs(height) * scale[along] - 2 * r);
    ColliderShape built;
    if (along == 0) {
        built.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    } else if (along == 1) {
        built.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    } else {
        built.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    }
    return built;
}

ColliderKey CapsuleCollider::Key() const {
    return {radius, height, static_cast<float>(direction), center.x, center.y, center.z, 0, 0};
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace hh
