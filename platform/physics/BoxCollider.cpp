/*
 * Builds a Bullet box from the collider's size and the object's scale, and supplies the key that
 * reveals a changed parameter.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BulletConvert.h"

namespace hh {

ColliderShape BoxCollider::CreateShape(const Vector3& scale, bool /*dynamic*/) const {
    ColliderShape built;
    // btBoxShape takes half extents: size (2, -4, 1) at scale 1 gives (1, 2, 0.5), `abs` making
    // the negative side usable.
    built.shape = std::make_unique<btBoxShape>(bullet::ToBullet(glm::abs(size) * scale * 0.5f));
    return built;
}

ColliderKey BoxCollider::Key() const {
    return {size.x, size.y, size.z, center.x, center.y, center.z, 0, 0};
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

}  // namespace hh
