#include "platform/rig/PuppetWorld.h"

#include <btBulletDynamicsCommon.h>

namespace hh {

struct PuppetWorld::Owned {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PuppetWorld::PuppetWorld() : owned(std::make_unique<Owned>()) {
    owned->world.setGravity(btVector3(0, -9.81f, 0));
    world = &owned->world;
}

PuppetWorld::~PuppetWorld() = default;

void PuppetWorld::AddBody(btRigidBody& body, int /*layer*/) {
    world->addRigidBody(&body);
}

void PuppetWorld::RemoveBody(btRigidBody& body) {
    world->removeRigidBody(&body);
}

void PuppetWorld::AddJoint(btTypedConstraint& joint) {
    world->addConstraint(&joint, true);
}

void PuppetWorld::RemoveJoint(btTypedConstraint& joint) {
    world->removeConstraint(&joint);
}

void PuppetWorld::RefreshPairs(btRigidBody& body) {
    if (!body.getBroadphaseHandle()) return;
    world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                           world->getDispatcher());
}

void PuppetWorld::Step(float deltaTime) {
    if (owned) owned->world.stepSimulation(deltaTime, 1, deltaTime);
}

btVector3 PuppetWorld::ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}

btQuaternion PuppetWorld::ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

btTransform PuppetWorld::ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

Vector3 PuppetWorld::FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

Quaternion PuppetWorld::FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace hh
