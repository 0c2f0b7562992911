#pragma once

#include <memory>

#include "platform/core/Math.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btQuaternion;
class btRigidBody;
class btTransform;
class btTypedConstraint;
class btVector3;

namespace hh {

// The Bullet world a puppet's muscles live in, and the one place that knows which world that is.
// Without a physics service in the engine the puppet owns a small world of its own, stepped by the
// rig service with the fixed step; this file is where the muscles attach to the shared physics
// world instead (docs/anim.md, "Muscles and the physics world").
class PuppetWorld {
public:
    PuppetWorld();
    ~PuppetWorld();
    PuppetWorld(const PuppetWorld&) = delete;
    PuppetWorld& operator=(const PuppetWorld&) = delete;

    // `layer` is the scene layer of the puppet's object, for the collision matrix of a shared world.
    void AddBody(btRigidBody& body, int layer);
    void RemoveBody(btRigidBody& body);
    // The two bodies a joint links never collide with each other.
    void AddJoint(btTypedConstraint& joint);
    void RemoveJoint(btTypedConstraint& joint);
    // Drops the cached contact pairs of a body whose ignore list changed.
    void RefreshPairs(btRigidBody& body);
    // Advances an owned world by one fixed step; a shared world is stepped by the physics service.
    void Step(float deltaTime);
    bool OwnsWorld() const { return owned != nullptr; }

    // Our left-handed world and Bullet's share axes and units: the numbers pass through unchanged.
    static btVector3 ToBullet(const Vector3& v);
    static btQuaternion ToBullet(const Quaternion& q);
    static btTransform ToBullet(const Vector3& position, const Quaternion& rotation);
    static Vector3 FromBullet(const btVector3& v);
    static Quaternion FromBullet(const btQuaternion& q);

private:
    struct Owned;
    std::unique_ptr<Owned> owned;
    btDiscreteDynamicsWorld* world = nullptr;
};

}  // namespace hh
