#pragma once

// The records the physics system keeps for each registered component; shared by the physics
// sources only.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

namespace hh {

struct RigidbodyEntry;

// One Bullet collision object: a rigid body with all its solid colliders, or a single static or
// trigger collider. Its user pointer leads back here.
struct Body {
    enum class Kind { Static, Trigger, Kinematic, Dynamic };
    Kind kind = Kind::Static;
    btCollisionObject* object = nullptr;
    // The colliders in compound child order (one when the shape is used directly).
    std::vector<ColliderSlot*> slots;
    std::unique_ptr<btCompoundShape> compound;
    // The rigid body this moves with (for a trigger: the one it is attached to).
    RigidbodyEntry* rigidbody = nullptr;
    // Union of the colliders' layer bits and of the layers they meet.
    uint32_t layers = 0;
    uint32_t meets = 0;
    bool inWorld = false;

    ColliderSlot* SlotAt(int childIndex) const {
        if (slots.empty()) return nullptr;
        if (!compound || childIndex < 0 || childIndex >= static_cast<int>(slots.size())) return slots.front();
        return slots[childIndex];
    }
};

// A registered collider.
struct ColliderSlot {
    Ref<Collider> collider;
    Collider* raw = nullptr;
    Transform* transform = nullptr;
    uint64_t id = 0;
    ColliderShape shape;
    ColliderKey key{};
    Vector3 scale{1};
    float friction = -1;
    float bounciness = -1;
    bool trigger = false;
    bool builtDynamic = false;
    int layer = -1;
    uint64_t stamp = 0;
    // The parent it had at the last look: a new parent may put it under another body.
    const Transform* parent = nullptr;
    // Pose in the frame of the rigid body it moves with (centre offset included).
    btTransform local = btTransform::getIdentity();
    RigidbodyEntry* rigidbody = nullptr;
    // The body holding it: the rigid body's, or its own (statics and triggers).
    Body* body = nullptr;
    std::unique_ptr<btCollisionObject> ownObject;
    std::unique_ptr<Body> own;
};

// A registered rigid body; its Bullet body lives as long as the registration.
struct RigidbodyEntry {
    Ref<Rigidbody> rigidbody;
    Rigidbody* raw = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btEmptyShape> emptyShape;
    std::unique_ptr<btRigidBody> body;
    Body info;
    // Attached trigger colliders (each in its own body).
    std::vector<ColliderSlot*> triggers;
    bool shapeDirty = true;
    uint64_t stamp = 0;
    // The fields as last applied.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, isKinematic = false, kindApplied = false;
    uint32_t constraints = ~0u;
    bool hasMoveTarget = false;
    btTransform moveTarget = btTransform::getIdentity();
    btVector3 preStepVelocity{0, 0, 0};
    // The poses before and after the last step, for interpolation.
    btTransform previous = btTransform::getIdentity();
    btTransform latest = btTransform::getIdentity();
};

// The joint fields that shape a constraint; a change rebuilds it.
struct JointSettings {
    Rigidbody* connected = nullptr;
    Vector3 anchor{0}, axis{0}, secondaryAxis{0};
    ConfigurableJointMotion motions[6]{};
    float linearLimit = 0, lowX = 0, highX = 0, limitY = 0, limitZ = 0;
    JointDrive drives[5];
    Vector3 targetPosition{0}, targetAngles{0};

    friend bool operator==(const JointSettings&, const JointSettings&) = default;
};

struct JointEntry {
    Ref<ConfigurableJoint> joint;
    ConfigurableJoint* raw = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    RigidbodyEntry* a = nullptr;
    RigidbodyEntry* b = nullptr;
    JointSettings settings;
    bool built = false;
};

}  // namespace hh
