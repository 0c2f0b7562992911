/*
 * Wraps the Bullet world that a puppet's bodies and joints are added to. The constructor picks
 * that world once: the current physics service's if there is one, otherwise a private one. Calls
 * that add, remove or refresh go through Live(), which turns them into no-ops once the shared
 * service is no longer current.
 */
#include "platform/rig/PuppetWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"

namespace hh {

// Member order matters: the dispatcher and world take pointers to members above them, and reverse
// destruction takes the world down before the parts it uses.
struct PuppetWorld::Owned {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PuppetWorld::PuppetWorld() : shared(PhysicsSystem::Current()) {
    if (shared) {
        world = &shared->World();
        return;
    }
    owned = std::make_unique<Owned>();
    owned->world.setGravity(btVector3(0, -9.81f, 0));
    world = &owned->world;
}

PuppetWorld::~PuppetWorld() = default;

// `world` would dangle after the shared service is destroyed, so the service pointer is compared
// before it is handed out. For an owned world `shared` is null and the check is skipped.
btDiscreteDynamicsWorld* PuppetWorld::Live() const {
    return shared && PhysicsSystem::Current() != shared ? nullptr : world;
}

void PuppetWorld::AddBody(btRigidBody& body, int layer) {
    btDiscreteDynamicsWorld* live = Live();
    if (!live) return;
    if (!shared) {
        live->addRigidBody(&body);
        return;
    }
    // The physics service filters pairs with its own bodies by these bits: the puppet's layer and
    // the layers the project's matrix lets it meet.
    int group = layer >= 0 && layer < LayerMask::LayerCount ? 1 << layer : 1;
    // Layer 3 gives the group bit 1 << 3 = 8; a layer outside the range falls back to bit 1, since
    // shifting by it could be undefined.
    live->addRigidBody(&body, group, static_cast<int>(Physics::CollisionMask(layer)));
}

void PuppetWorld::RemoveBody(btRigidBody& body) {
    if (btDiscreteDynamicsWorld* live = Live()) live->removeRigidBody(&body);
}

void PuppetWorld::AddJoint(btTypedConstraint& joint) {
    if (btDiscreteDynamicsWorld* live = Live()) live->addConstraint(&joint, true);
}

void PuppetWorld::RemoveJoint(btTypedConstraint& joint) {
    if (btDiscreteDynamicsWorld* live = Live()) live->removeConstraint(&joint);
}

void PuppetWorld::RefreshPairs(btRigidBody& body) {
    btDiscreteDynamicsWorld* live = Live();
    // A body has no broadphase handle until it is in a world, so there are no pairs to drop.
    if (!live || !body.getBroadphaseHandle()) return;
    live->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                          live->getDispatcher());
}

void PuppetWorld::Step(float deltaTime) {
    // One substep at most, with the fixed step equal to the time passed in, makes Bullet take a
    // single step of the full length and carry no remainder over.
    if (owned) owned->world.stepSimulation(deltaTime, 1, deltaTime);
}

btVector3 PuppetWorld::ToBullet(const Vector3& v) {
    return bullet::ToBullet(v);
}

btQuaternion PuppetWorld::ToBullet(const Quaternion& q) {
    return bullet::ToBullet(q);
}

btTransform PuppetWorld::ToBullet(const Vector3& position, const Quaternion& rotation) {
    return bullet::ToBullet(position, rotation);
}

Vector3 PuppetWorld::FromBullet(const btVector3& v) {
    return bullet::FromBullet(v);
}

Quaternion PuppetWorld::FromBullet(const btQuaternion& q) {
    return bullet::FromBullet(q);
}

}  // namespace hh
