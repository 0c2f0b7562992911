#pragma once

// The records the physics system keeps for each registered component; shared by the physics
// sources only.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace hh {

struct ColliderSlot;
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
        // A kept compound that is not the object's shape now holds no children of it.
        bool children = compound && object && object->getCollisionShape() == compound.get();
        if (!children || childIndex < 0 || childIndex >= static_cast<int>(slots.size())) return slots.front();
        return slots[childIndex];
    }

    // Ready for another collider, keeping the storage of the list.
    void Reset() {
        std::vector<ColliderSlot*> kept = std::move(slots);
        *this = Body{};
        kept.clear();
        slots = std::move(kept);
    }
};

// Builds `object` afresh, in the storage it already has when it has one: a reused Bullet object
// starts exactly as a new one does.
template <class T, class... Args>
void Renew(std::unique_ptr<T>& object, Args&&... args) {
    if (!object) {
        object = std::make_unique<T>(std::forward<Args>(args)...);
        return;
    }
    std::destroy_at(object.get());
    std::construct_at(object.get(), std::forward<Args>(args)...);
}

// A registered collider.
struct ColliderSlot {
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

// What a rigid body's entry leaves for the next one: its Bullet objects and its lists' storage.
struct RigidbodyParts {
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btEmptyShape> emptyShape;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> slots, triggers;
};

// A registered rigid body; its Bullet body lives as long as the registration, and its storage is
// kept for the next registration. Its Bullet code is the Rigidbody's (Rigidbody.cpp).
struct RigidbodyEntry {
    // A dynamic body at the component's pose and velocities, not yet in the world, built afresh in
    // the storage of `parts` where it has some.
    explicit RigidbodyEntry(Rigidbody& rigidbody, RigidbodyParts parts = {});

    // The Bullet objects and lists, for the next entry; this one is done.
    RigidbodyParts TakeParts();

    // One shape from the solid colliders (the single one itself when it sits at the body's origin,
    // else a compound), then the kind applied again.
    void RebuildShape(btDiscreteDynamicsWorld& world);
    // Kinematic or dynamic, mass and gravity from the component; re-adds the body.
    void ApplyKind(btDiscreteDynamicsWorld& world);
    // Takes the component's field changes and a transform moved by hand.
    void Sync(btDiscreteDynamicsWorld& world);
    // Puts the transform (and the colliders' change stamps) at `pose`.
    void WritePose(const btTransform& pose);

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

// A registered joint; its Bullet code is the ConfigurableJoint's (ConfigurableJoint.cpp).
struct JointEntry {
    explicit JointEntry(ConfigurableJoint& joint) : raw(&joint) {}

    // Rebuilds the constraint when the settings or either body changed since the last build.
    void Sync(btDiscreteDynamicsWorld& world);
    void DestroyConstraint(btDiscreteDynamicsWorld& world);

    ConfigurableJoint* raw = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    RigidbodyEntry* a = nullptr;
    RigidbodyEntry* b = nullptr;
    JointSettings settings;
    bool built = false;
};

// The Bullet object and record of a collider's own body, kept for the next one.
struct PhysicsSystem::OwnBodyParts {
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<Body> body;
};

// A contact or trigger pair between two colliders, kept from step to step.
struct PhysicsSystem::PairRecord {
    Ref<Collider> a, b;
    ColliderSlot* slotA = nullptr;
    ColliderSlot* slotB = nullptr;
    bool trigger = false;
    bool notified = false;
    bool seen = false;
    // Both bodies asleep (or static): no Stay callbacks.
    bool resting = false;
    // A collider became or stopped being a trigger while touching: the old kind exits.
    bool switched = false;
    // Its Exit went out (a collider left the world), possibly from inside one of its own callbacks.
    bool ended = false;
    std::vector<ContactPoint> contactsA, contactsB;
    Vector3 relativeVelocity{0};

    // Ready for another pair, keeping the storage of the contact lists.
    void Reset() {
        std::vector<ContactPoint> keptA = std::move(contactsA), keptB = std::move(contactsB);
        *this = PairRecord{};
        keptA.clear();
        keptB.clear();
        contactsA = std::move(keptA);
        contactsB = std::move(keptB);
    }
};

inline Body* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

inline ColliderSlot* SlotOf(const btCollisionShape* shape) {
    return shape ? static_cast<ColliderSlot*>(shape->getUserPointer()) : nullptr;
}

inline btTransform PoseOf(const Transform& transform) {
    return bullet::ToBullet(transform.Position(), transform.Rotation());
}

// Equal up to float noise (0.01 mm, a tenth of a degree): recomputed relative poses jitter.
inline bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin().distance2(b.getOrigin()) < 1e-10f &&
           std::abs(a.getRotation().dot(b.getRotation())) > 1 - 1e-6f;
}

// Puts the body into the world, taking it out first when it is in: fresh pairs with its neighbours.
void Readd(btDiscreteDynamicsWorld& world, Body& body);

}  // namespace hh
