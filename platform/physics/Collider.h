#pragma once

#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btCollisionShape;
class btStridingMeshInterface;

namespace hh {

template <class T>
class TypeBuilder;
class Rigidbody;
struct ColliderSlot;

// A Bullet shape and the mesh data it reads, if any.
struct ColliderShape {
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionShape> shape;

    ColliderShape();
    ColliderShape(ColliderShape&&) noexcept;
    ColliderShape& operator=(ColliderShape&&) noexcept;
    ~ColliderShape();
};

// The parameters that shape a collider; a change of any rebuilds its Bullet shape.
using ColliderKey = std::array<float, 8>;

// Base of every collider. The colliders of an object and its children form one body with the
// Rigidbody above them; without one they are static and may still be moved. A trigger reports
// overlaps and pushes nothing. Disabling a collider (or deactivating or destroying its object)
// takes it out of the world and ends its contacts with an Exit.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0;

    // The world-space box around the collider; empty while it is not in the world.
    Bounds bounds() const;
    // The Rigidbody this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape in the collider's own frame at world scale `scale`, centred on Center(); `dynamic`
    // when it moves with a dynamic body.
    virtual ColliderShape CreateShape(const Vector3& scale, bool dynamic) const = 0;
    virtual ColliderKey Key() const = 0;
    virtual Vector3 Center() const { return Vector3(0); }

    static void Describe(TypeBuilder<Collider>& type);

private:
    friend class PhysicsSystem;
    ColliderSlot* slot = nullptr;
};

}  // namespace hh
