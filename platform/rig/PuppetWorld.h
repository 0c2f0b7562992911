#pragma once

#include <memory>

#include "platform/core/Math.h"

class btDiscreteDynamicsWorld;
class btQuaternion;
class btRigidBody;
class btTransform;
class btTypedConstraint;
class btVector3;

namespace hh {

class PhysicsSystem;

// The Bullet world a puppet's muscles live in, and the one place that knows which world that is:
// the engine's physics world when the engine has a PhysicsSystem (stepped by it; the collision
// matrix decides what the muscles meet by the puppet's layer), otherwise a small world of the
// puppet's own, stepped by the rig service with the fixed step (docs/anim.md).
class PuppetWorld {
public:
    PuppetWorld();
    ~PuppetWorld();
    PuppetWorld(const PuppetWorld&) = delete;
    PuppetWorld& operator=(const PuppetWorld&) = delete;

    // `layer` is the scene layer of the puppet's object, for the collision matrix of a shared world.
    void AddBody(btRigidBody& body, int layer);
    // A body may be removed after the physics service is gone (engine teardown): nothing to do then.
    void RemoveBody(btRigidBody& body);
    // The two bodies a joint links never collide with each other.
    void AddJoint(btTypedConstraint& joint);
    void RemoveJoint(btTypedConstraint& joint);
    // Drops the cached contact pairs of a body whose ignore list changed.
    void RefreshPairs(btRigidBody& body);
    // Advances an owned world by one fixed step; a shared world is stepped by the physics service.
    void Step(float deltaTime);
    bool OwnsWorld() const { return owned != nullptr; }

    // Our left-handed world and Bullet's share axes and units: the physics folder's conversion.
    static btVector3 ToBullet(const Vector3& v);
    static btQuaternion ToBullet(const Quaternion& q);
    static btTransform ToBullet(const Vector3& position, const Quaternion& rotation);
    static Vector3 FromBullet(const btVector3& v);
    static Quaternion FromBullet(const btQuaternion& q);

private:
    struct Owned;
    // The world, or null once the shared physics service it belonged to has gone.
    btDiscreteDynamicsWorld* Live() const;

    std::unique_ptr<Owned> owned;
    PhysicsSystem* shared = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
};

}  // namespace hh
