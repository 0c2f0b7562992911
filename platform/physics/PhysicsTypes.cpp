/*
 * Makes the colliders, the rigid body and the joint known to a type registry, each under its class
 * name as a string, so that code holding only the name can reach the type.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hh {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Add<Collider>("Collider");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<ConfigurableJoint>("ConfigurableJoint");
}

}  // namespace hh
