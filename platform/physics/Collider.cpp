/*
 * Ties a collider's life cycle to the current PhysicsSystem, which does the work of registering,
 * unregistering and forgetting it, and finds the body a collider belongs to; without a system
 * these calls do nothing.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace hh {

// Defaulted here, not in the header, because unique_ptr needs the complete Bullet types to delete
// them. `shape` is declared after `mesh` and so is destroyed first, while the mesh it reads still
// exists.
ColliderShape::ColliderShape() = default;
ColliderShape::ColliderShape(ColliderShape&&) noexcept = default;
ColliderShape& ColliderShape::operator=(ColliderShape&&) noexcept = default;
ColliderShape::~ColliderShape() = default;

Collider::~Collider() = default;

Bounds Collider::bounds() const {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system ? system->BoundsOf(*this) : Bounds{};
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and goes up; a disabled or inactive Rigidbody
    // is passed over, so the nearest active one wins.
    for (const GameObject* object = &gameObject(); object; object = object->ParentObject()) {
        if (auto* rigidbody = object->GetComponent<Rigidbody>(); rigidbody && rigidbody->IsActiveAndEnabled())
            return rigidbody;
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Unregister(*this);
}

void Collider::OnDestroy() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Forget(*this);
}

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
}

}  // namespace hh
