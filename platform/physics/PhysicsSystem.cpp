#include "platform/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "platform/core/FrameProfile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternal.h"

namespace hh {

using bullet::FromBullet;
using bullet::ToBullet;

namespace {

// Points closer than this count as touching (Bullet keeps points a little apart too).
constexpr float ContactOffset = 0.01f;
// Casts stop this far out; Bullet needs finite ends.
constexpr float MaxCastDistance = 1e5f;

Body* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

ColliderSlot* SlotOf(const btCollisionShape* shape) {
    return shape ? static_cast<ColliderSlot*>(shape->getUserPointer()) : nullptr;
}

btTransform PoseOf(const Transform& transform) {
    return ToBullet(transform.Position(), transform.Rotation());
}

// Equal up to float noise (0.01 mm, a tenth of a degree): recomputed relative poses jitter.
bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin().distance2(b.getOrigin()) < 1e-10f &&
           std::abs(a.getRotation().dot(b.getRotation())) > 1 - 1e-6f;
}

// Per-second drag as Bullet's damping, which scales velocity by (1 - damping) each second.
float Damping(float drag) {
    float dt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
    return std::clamp(1.0f - std::pow(1.0f + dt * std::max(drag, 0.0f), -1.0f / dt), 0.0f, 1.0f);
}

bool ChildPairMeets(const btCollisionShape* a, const btCollisionShape* b) {
    PhysicsSystem* system = PhysicsSystem::Current();
    ColliderSlot* slotA = SlotOf(a);
    ColliderSlot* slotB = SlotOf(b);
    if (!system || !slotA || !slotB) return true;
    return system->SlotsMeet(*slotA, *slotB);
}

class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const PhysicsSystem& system) : system(system) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Body* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Body* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (a && b) return system.BodiesMeet(*a, *b);
        if (!a && !b) return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0;
        // A body of other engine code (a puppet's muscle) carries its layer bit as its group and
        // the layers it meets as its mask; it has no business with triggers.
        const Body& ours = a ? *a : *b;
        const btBroadphaseProxy& other = a ? *p1 : *p0;
        return ours.kind != Body::Kind::Trigger && (ours.layers & uint32_t(other.m_collisionFilterMask)) &&
               (ours.meets & uint32_t(other.m_collisionFilterGroup));
    }

private:
    const PhysicsSystem& system;
};

// Whether a query may look at this body at all, and at this one of its colliders.
struct QueryFilter {
    uint32_t mask;
    bool hitTriggers;

    bool Passes(const Body* body) const {
        return body && (body->layers & mask) && (hitTriggers || body->kind != Body::Kind::Trigger);
    }
    bool Passes(const ColliderSlot* slot) const {
        return slot && slot->raw && LayerMask(mask).Contains(slot->layer) && (hitTriggers || !slot->trigger);
    }
};

int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

void FillHit(RaycastHit& hit, ColliderSlot& slot, const btVector3& point, const btVector3& normal,
             float distance) {
    hit.point = FromBullet(point);
    hit.normal = math::Normalized(FromBullet(normal));
    hit.distance = distance;
    hit.collider = slot.raw;
    hit.rigidbody = slot.rigidbody ? slot.rigidbody->raw : nullptr;
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &slot.raw->transform();
}

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, QueryFilter filter)
        : from(from), to(to), filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Passes(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Body* body = BodyOf(result.m_collisionObject);
        ColliderSlot* candidate = body ? body->SlotAt(ChildIndex(result.m_localShapeInfo)) : nullptr;
        if (!filter.Passes(candidate) || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_collisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        // A ray leaving a collider it starts in meets its inner face first: not a hit.
        if (n.dot(to - from) > 0) return m_closestHitFraction;
        Offer(candidate, result.m_hitFraction, n);
        return m_closestHitFraction;
    }
    void Offer(ColliderSlot* candidate, float fraction, const btVector3& n) {
        m_closestHitFraction = fraction;
        m_collisionObject = candidate->body->object;
        slot = candidate;
        normal = n;
    }

    btVector3 from, to;
    QueryFilter filter;
    ColliderSlot* slot = nullptr;
    btVector3 normal{0, 0, 0};
};

// Walks the broadphase along a ray. Boxes, spheres and capsules, most of a house, are met in
// closed form; other shapes go through Bullet's ray test.
class RayWalker : public btBroadphaseRayCallback {
public:
    explicit RayWalker(RayCallback& result) : result(result) {
        btVector3 dir = (result.to - result.from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(result.to - result.from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        Body* body = BodyOf(object);
        if (!result.filter.Passes(body)) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                Box(*body, static_cast<const btBoxShape&>(*shape));
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                Sphere(*body, static_cast<const btSphereShape&>(*shape));
                break;
            case CAPSULE_SHAPE_PROXYTYPE:
                Capsule(*body, static_cast<const btCapsuleShape&>(*shape));
                break;
            default:
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), result.from),
                                                btTransform(btQuaternion::getIdentity(), result.to), object,
                                                shape, object->getWorldTransform(), result);
        }
        return true;
    }

private:
    void Offer(Body& body, float fraction, const btVector3& normal) {
        ColliderSlot* slot = body.SlotAt(0);
        if (fraction < result.m_closestHitFraction && result.filter.Passes(slot))
            result.Offer(slot, fraction, normal);
    }

    // Slabs in the box's frame; a ray starting inside never enters, so it is no hit.
    void Box(Body& body, const btBoxShape& box) {
        const btTransform& pose = body.object->getWorldTransform();
        const btMatrix3x3& basis = pose.getBasis();
        btVector3 p = (result.from - pose.getOrigin()) * basis;
        btVector3 d = (result.to - result.from) * basis;
        btVector3 half = box.getHalfExtentsWithMargin();
        float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-12f) {
                if (std::abs(p[i]) > half[i]) return;
                continue;
            }
            float t1 = (-half[i] - p[i]) / d[i];
            float t2 = (half[i] - p[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) {
                enter = t1;
                axis = i;
            }
            leave = std::min(leave, t2);
            if (enter > leave) return;
        }
        if (axis < 0 || enter < 0 || enter > 1) return;
        btVector3 normal(0, 0, 0);
        normal[axis] = d[axis] > 0 ? -1 : 1;
        Offer(body, enter, basis * normal);
    }

    void Sphere(Body& body, const btSphereShape& sphere) {
        btVector3 d = result.to - result.from;
        btVector3 m = result.from - body.object->getWorldTransform().getOrigin();
        float r = sphere.getRadius();
        float c = m.dot(m) - r * r;
        if (c < 0) return;
        float a = d.dot(d);
        float b = m.dot(d);
        float disc = b * b - a * c;
        if (b > 0 || disc < 0) return;
        float t = (-b - std::sqrt(disc)) / a;
        if (t > 1) return;
        Offer(body, t, (m + d * t).normalized());
    }

    // The swept sphere around the capsule's segment: its side, else the nearer cap.
    void Capsule(Body& body, const btCapsuleShape& capsule) {
        const btTransform& pose = body.object->getWorldTransform();
        const btMatrix3x3& basis = pose.getBasis();
        btVector3 p = (result.from - pose.getOrigin()) * basis;
        btVector3 ray = (result.to - result.from) * basis;
        float length = ray.length();
        if (length < 1e-9f) return;
        btVector3 d = ray / length;
        float r = capsule.getRadius();
        btVector3 pa(0, 0, 0), pb(0, 0, 0);
        pa[capsule.getUpAxis()] = -capsule.getHalfHeight();
        pb[capsule.getUpAxis()] = capsule.getHalfHeight();
        btVector3 ba = pb - pa;
        float baba = ba.dot(ba);
        auto closest = [&](const btVector3& q) {
            return pa + ba * (baba > 0 ? std::clamp((q - pa).dot(ba) / baba, 0.0f, 1.0f) : 0.0f);
        };
        if ((p - closest(p)).length2() <= r * r) return;
        btVector3 oa = p - pa;
        float bard = ba.dot(d), baoa = ba.dot(oa);
        float a = baba - bard * bard;
        float t = -1;
        if (a > 1e-9f) {
            float b = baba * d.dot(oa) - baoa * bard;
            float c = baba * oa.dot(oa) - baoa * baoa - r * r * baba;
            float h = b * b - a * c;
            if (h < 0) return;
            float side = (-b - std::sqrt(h)) / a;
            float y = baoa + side * bard;
            if (y > 0 && y < baba) t = side;
        }
        if (t < 0) {
            for (const btVector3& end : {pa, pb}) {
                btVector3 oc = p - end;
                float b = d.dot(oc);
                float h = b * b - (oc.dot(oc) - r * r);
                if (h < 0) continue;
                float cap = -b - std::sqrt(h);
                if (cap >= 0 && (t < 0 || cap < t)) t = cap;
            }
        }
        if (t < 0 || t > length) return;
        btVector3 at = p + d * t;
        Offer(body, t / length, basis * (at - closest(at)).normalized());
    }

    RayCallback& result;
};

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCallback(QueryFilter filter) : filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Passes(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Body* body = BodyOf(result.m_hitCollisionObject);
        ColliderSlot* candidate = body ? body->SlotAt(ChildIndex(result.m_localShapeInfo)) : nullptr;
        if (!filter.Passes(candidate) || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        m_closestHitFraction = result.m_hitFraction;
        slot = candidate;
        point = result.m_hitPointLocal;
        normal = n;
        return m_closestHitFraction;
    }

    QueryFilter filter;
    ColliderSlot* slot = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(QueryFilter filter, std::span<Ref<Collider>> results)
        : filter(filter), results(results) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return count < static_cast<int>(results.size()) &&
               filter.Passes(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        if (point.getDistance() > 0 || count >= static_cast<int>(results.size())) return 0;
        // The query sphere is the first object; the world's object the second.
        Body* body = BodyOf(wrap1->getCollisionObject());
        int index = index1;
        if (!body) {
            body = BodyOf(wrap0->getCollisionObject());
            index = index0;
        }
        ColliderSlot* slot = body ? body->SlotAt(index) : nullptr;
        if (!filter.Passes(slot)) return 0;
        for (int i = 0; i < count; ++i) {
            if (results[i].Get() == slot->raw) return 0;
        }
        results[count++] = slot->raw;
        return 0;
    }

    QueryFilter filter;
    std::span<Ref<Collider>> results;
    int count = 0;
};

// Wakes every rigid body whose box overlaps the given box.
class WakeCallback : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (auto* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject())
            body->activate(true);
        return true;
    }
};

}  // namespace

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
};

PhysicsSystem::PhysicsSystem() {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    filter = std::make_unique<OverlapFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->setGravity(ToBullet(Physics::Gravity()));
    // Static boxes get their box when added (and re-added after a move); only moving ones need more.
    world->setForceUpdateAllAabbs(false);
    matrixVersion = Physics::MatrixVersion();
    current = this;
    gCompoundChildShapePairCallback = ChildPairMeets;
    gCompoundCompoundChildShapePairCallback = ChildPairMeets;
}

PhysicsSystem::~PhysicsSystem() {
    for (auto& joint : joints) {
        DestroyConstraint(*joint);
        if (joint->raw) joint->raw->entry = nullptr;
    }
    for (auto& slot : slots) {
        if (slot->body && slot->body->inWorld) world->removeCollisionObject(slot->body->object);
        if (slot->raw) slot->raw->slot = nullptr;
    }
    for (auto& entry : rigidbodies) {
        if (entry->info.inWorld) world->removeRigidBody(entry->body.get());
        if (entry->raw) entry->raw->entry = nullptr;
    }
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    current = nullptr;
}

// Registration.

void PhysicsSystem::SceneUnloading(Scene& /*scene*/) {
    unloading = true;
}

void PhysicsSystem::Register(Collider& collider) {
    unloading = false;
    if (collider.slot) return;
    if (!collider.isTrigger) NavChanged();
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = collider;
    slot->raw = &collider;
    slot->transform = &collider.transform();
    slot->id = collider.GetInstanceID();
    collider.slot = slot.get();
    slots.push_back(std::move(slot));
    dirty = reassign = true;
}

void PhysicsSystem::Unregister(Collider& collider) {
    ColliderSlot* slot = collider.slot;
    if (!slot) return;
    collider.slot = nullptr;
    SendExits(*slot);
    if (slot->own && slot->own->kind == Body::Kind::Static) NavChanged();
    Detach(*slot);
    std::erase_if(slots, [slot](const std::unique_ptr<ColliderSlot>& s) { return s.get() == slot; });
    dirty = true;
}

void PhysicsSystem::Forget(Collider& collider) {
    uint64_t id = collider.GetInstanceID();
    std::erase_if(ignored, [id](const PairKey& key) { return key.a == id || key.b == id; });
}

void PhysicsSystem::Register(Rigidbody& rigidbody) {
    unloading = false;
    if (rigidbody.entry) return;
    auto entry = std::make_unique<RigidbodyEntry>();
    entry->rigidbody = rigidbody;
    entry->raw = &rigidbody;
    entry->transform = &rigidbody.transform();
    entry->emptyShape = std::make_unique<btEmptyShape>();
    entry->motion = std::make_unique<btDefaultMotionState>(PoseOf(rigidbody.transform()));
    btRigidBody::btRigidBodyConstructionInfo info(1, entry->motion.get(), entry->emptyShape.get());
    entry->body = std::make_unique<btRigidBody>(info);
    entry->body->setUserPointer(&entry->info);
    entry->body->setLinearVelocity(ToBullet(rigidbody.velocity));
    entry->body->setAngularVelocity(ToBullet(rigidbody.angularVelocity));
    entry->info.object = entry->body.get();
    entry->info.rigidbody = entry.get();
    entry->info.kind = Body::Kind::Dynamic;
    entry->stamp = rigidbody.transform().ChangeStamp();
    rigidbody.entry = entry.get();
    rigidbodies.push_back(std::move(entry));
    dirty = reassign = true;
}

void PhysicsSystem::Unregister(Rigidbody& rigidbody) {
    RigidbodyEntry* entry = rigidbody.entry;
    if (!entry) return;
    for (auto& joint : joints) {
        if (joint->a == entry || joint->b == entry) DestroyConstraint(*joint);
    }
    rigidbody.velocity = FromBullet(entry->body->getLinearVelocity());
    rigidbody.angularVelocity = FromBullet(entry->body->getAngularVelocity());
    WakeAround(entry->info);
    if (entry->info.inWorld) world->removeRigidBody(entry->body.get());
    for (ColliderSlot* slot : entry->info.slots) {
        slot->rigidbody = nullptr;
        slot->body = nullptr;
    }
    for (ColliderSlot* slot : entry->triggers) {
        slot->own->rigidbody = nullptr;
        slot->rigidbody = nullptr;
        slot->body = nullptr;
    }
    rigidbody.entry = nullptr;
    std::erase_if(rigidbodies,
                  [entry](const std::unique_ptr<RigidbodyEntry>& e) { return e.get() == entry; });
    dirty = reassign = true;
}

void PhysicsSystem::Register(ConfigurableJoint& joint) {
    if (joint.entry) return;
    auto entry = std::make_unique<JointEntry>();
    entry->joint = joint;
    entry->raw = &joint;
    joint.entry = entry.get();
    joints.push_back(std::move(entry));
    dirty = true;
}

void PhysicsSystem::Unregister(ConfigurableJoint& joint) {
    JointEntry* entry = joint.entry;
    if (!entry) return;
    DestroyConstraint(*entry);
    joint.entry = nullptr;
    std::erase_if(joints, [entry](const std::unique_ptr<JointEntry>& e) { return e.get() == entry; });
}

RigidbodyEntry* PhysicsSystem::RigidbodyFor(const Collider& collider) const {
    for (const GameObject* object = &collider.gameObject(); object; object = object->ParentObject()) {
        if (auto* rigidbody = object->GetComponent<Rigidbody>(); rigidbody && rigidbody->entry)
            return rigidbody->entry;
    }
    return nullptr;
}

// Keeping the world in step with the components.

btCollisionObject* PhysicsSystem::CollisionObjectOf(Collider& collider) {
    Sync(false);
    const ColliderSlot* slot = collider.slot;
    return slot && slot->body && slot->body->inWorld ? slot->body->object : nullptr;
}

void PhysicsSystem::Sync(bool full) {
    if (!full && !dirty) return;
    dirty = false;
    if (matrixVersion != Physics::MatrixVersion()) {
        matrixVersion = Physics::MatrixVersion();
        RefreshFilters();
    }
    bool reassignNow = std::exchange(reassign, false);
    for (size_t i = 0; i < slots.size(); ++i) SyncSlot(*slots[i], reassignNow);
    for (auto& entry : rigidbodies) SyncRigidbody(*entry);
    for (auto& joint : joints) SyncJoint(*joint);
}

void PhysicsSystem::SyncSlot(ColliderSlot& slot, bool reassignNow) {
    Collider& collider = *slot.raw;
    Transform& transform = *slot.transform;
    uint64_t stamp = transform.ChangeStamp();
    bool moved = stamp != slot.stamp;
    if (moved && transform.Parent() != slot.parent) {
        slot.parent = transform.Parent();
        reassignNow = true;
    }
    RigidbodyEntry* rigidbody = reassignNow ? RigidbodyFor(collider) : slot.rigidbody;
    if (rigidbody != slot.rigidbody || collider.isTrigger != slot.trigger || !slot.body)
        Reattach(slot, rigidbody, collider.isTrigger);
    moved = moved || slot.stamp == 0;
    slot.stamp = stamp;
    bool dynamic = slot.rigidbody != nullptr;
    if (moved || !slot.shape.shape) {
        Vector3 scale = glm::abs(transform.LossyScale());
        if (scale != slot.scale) {
            slot.scale = scale;
            slot.key[0] = std::nanf("");  // forces a rebuild below
        }
    }
    if (collider.Key() != slot.key || dynamic != slot.builtDynamic || !slot.shape.shape) BuildShape(slot);
    if (collider.friction != slot.friction || collider.bounciness != slot.bounciness) {
        slot.friction = collider.friction;
        slot.bounciness = collider.bounciness;
        if (slot.own) {
            slot.ownObject->setFriction(slot.friction);
            slot.ownObject->setRestitution(slot.bounciness);
        } else if (slot.rigidbody) {
            slot.rigidbody->shapeDirty = true;
        }
    }
    int layer = collider.gameObject().layer;
    if (layer != slot.layer) {
        slot.layer = layer;
        if (slot.own) {
            if (slot.own->kind == Body::Kind::Static) NavChanged();
            slot.own->layers = LayerMask(1u << (layer & 31));
            slot.own->meets = Physics::CollisionMask(layer);
            Readd(*slot.own);
        } else if (slot.rigidbody) {
            slot.rigidbody->shapeDirty = true;
        }
    }
    if (!moved && slot.body->inWorld) return;

    btTransform center(btQuaternion::getIdentity(), ToBullet(collider.Center() * slot.scale));
    if (slot.rigidbody) {
        btTransform local = PoseOf(*slot.rigidbody->transform).inverse() * PoseOf(transform) * center;
        if (!SamePose(local, slot.local)) {
            slot.local = local;
            if (!slot.trigger) slot.rigidbody->shapeDirty = true;
        }
    }
    if (slot.own) PlaceOwnBody(slot);
}

void PhysicsSystem::Reattach(ColliderSlot& slot, RigidbodyEntry* rigidbody, bool trigger) {
    Detach(slot);
    slot.rigidbody = rigidbody;
    slot.trigger = trigger;
    slot.stamp = 0;
    slot.layer = -1;
    slot.friction = -1;
    if (rigidbody && !trigger) {
        rigidbody->info.slots.push_back(&slot);
        rigidbody->shapeDirty = true;
        slot.body = &rigidbody->info;
        return;
    }
    if (rigidbody) rigidbody->triggers.push_back(&slot);
    MakeOwnBody(slot);
}

void PhysicsSystem::Detach(ColliderSlot& slot) {
    if (slot.own) {
        if (slot.own->kind == Body::Kind::Static) NavChanged();
        WakeAround(*slot.own);
        if (slot.own->inWorld) world->removeCollisionObject(slot.ownObject.get());
        slot.own.reset();
        slot.ownObject.reset();
    }
    if (RigidbodyEntry* entry = slot.rigidbody) {
        std::erase(entry->triggers, &slot);
        if (std::erase(entry->info.slots, &slot) > 0) RebuildBody(*entry);
    }
    slot.rigidbody = nullptr;
    slot.body = nullptr;
}

void PhysicsSystem::BuildShape(ColliderSlot& slot) {
    slot.key = slot.raw->Key();
    slot.builtDynamic = slot.rigidbody != nullptr;
    ColliderShape built = slot.raw->CreateShape(slot.scale, slot.builtDynamic);
    built.shape->setUserPointer(&slot);
    if (slot.own) {
        if (slot.own->kind == Body::Kind::Static) NavChanged();
        slot.ownObject->setCollisionShape(built.shape.get());
        Readd(*slot.own);
    } else if (slot.rigidbody) {
        slot.rigidbody->shapeDirty = true;
    }
    // The old shape goes only after nothing points at it.
    slot.shape = std::move(built);
}

void PhysicsSystem::MakeOwnBody(ColliderSlot& slot) {
    slot.ownObject = std::make_unique<btCollisionObject>();
    slot.own = std::make_unique<Body>();
    Body& body = *slot.own;
    body.object = slot.ownObject.get();
    body.kind = slot.trigger ? Body::Kind::Trigger : Body::Kind::Static;
    body.rigidbody = slot.rigidbody;
    body.slots = {&slot};
    slot.body = &body;
    btCollisionObject& object = *slot.ownObject;
    object.setUserPointer(&body);
    int flags = slot.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= slot.rigidbody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);
    object.forceActivationState(slot.rigidbody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (slot.shape.shape) object.setCollisionShape(slot.shape.shape.get());
}

void PhysicsSystem::PlaceOwnBody(ColliderSlot& slot) {
    Body& body = *slot.own;
    btTransform pose;
    if (slot.rigidbody) {
        pose = slot.rigidbody->body->getWorldTransform() * slot.local;
    } else {
        btTransform center(btQuaternion::getIdentity(), ToBullet(slot.raw->Center() * slot.scale));
        pose = PoseOf(*slot.transform) * center;
    }
    if (!slot.rigidbody && !slot.trigger) NavChanged();
    if (body.inWorld && !slot.rigidbody) WakeAround(body);
    body.object->setWorldTransform(pose);
    // A moved static object gets fresh pairs: sleeping neighbours would keep stale contacts.
    if (!slot.rigidbody || !body.inWorld) Readd(body);
}

void PhysicsSystem::Readd(Body& body) {
    if (!body.object->getCollisionShape()) return;
    if (body.inWorld) {
        if (auto* rigid = btRigidBody::upcast(body.object)) {
            world->removeRigidBody(rigid);
        } else {
            world->removeCollisionObject(body.object);
        }
    }
    if (auto* rigid = btRigidBody::upcast(body.object)) {
        world->addRigidBody(rigid);
        if (body.rigidbody && !body.rigidbody->useGravity) rigid->setGravity(btVector3(0, 0, 0));
    } else {
        world->addCollisionObject(body.object);
    }
    body.inWorld = true;
}

void PhysicsSystem::WakeAround(const Body& body) {
    if (!body.inWorld) return;
    btVector3 min, max;
    body.object->getCollisionShape()->getAabb(body.object->getWorldTransform(), min, max);
    WakeCallback wake;
    broadphase->aabbTest(min - btVector3(0.05f, 0.05f, 0.05f), max + btVector3(0.05f, 0.05f, 0.05f), wake);
}

void PhysicsSystem::NavChanged() {
    if (gathering) return;
    NavSystem* nav = NavSystem::Current();
    if (!nav) return;
    if (navGatherer < 0) {
        // Through Current(): the gatherer may outlive this system during engine teardown.
        navGatherer = nav->AddGatherer([](const NavSystem& system, std::vector<NavBakeBox>& boxes) {
            if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->GatherNavBoxes(system, boxes);
        });
    }
    nav->MarkSourcesChanged();
}

void PhysicsSystem::GatherNavBoxes(const NavSystem& nav, std::vector<NavBakeBox>& boxes) {
    gathering = true;
    Sync(false);
    gathering = false;
    for (const auto& slot : slots) {
        if (!slot->own || slot->own->kind != Body::Kind::Static || !slot->own->inWorld) continue;
        btVector3 min, max;
        slot->ownObject->getCollisionShape()->getAabb(slot->ownObject->getWorldTransform(), min, max);
        boxes.push_back(
            {Bounds::FromMinMax(FromBullet(min), FromBullet(max)), nav.IsWalkableLayer(slot->layer)});
    }
}

void PhysicsSystem::RefreshFilters() {
    for (auto& slot : slots) slot->layer = -1;
}

void PhysicsSystem::RebuildBody(RigidbodyEntry& entry) {
    entry.shapeDirty = false;
    Body& info = entry.info;
    info.layers = 0;
    info.meets = 0;
    for (ColliderSlot* slot : info.slots) {
        if (slot->layer < 0) slot->layer = slot->raw->gameObject().layer;
        info.layers |= 1u << (slot->layer & 31);
        info.meets |= Physics::CollisionMask(slot->layer);
    }
    btCollisionShape* shape = entry.emptyShape.get();
    bool direct = info.slots.size() == 1 && info.slots[0]->shape.shape &&
                  SamePose(info.slots[0]->local, btTransform::getIdentity());
    auto compound = std::unique_ptr<btCompoundShape>();
    if (direct) {
        shape = info.slots[0]->shape.shape.get();
    } else if (!info.slots.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(info.slots.size()));
        for (ColliderSlot* slot : info.slots) {
            if (slot->shape.shape) compound->addChildShape(slot->local, slot->shape.shape.get());
        }
        shape = compound.get();
    }
    if (!info.slots.empty()) {
        info.object->setFriction(info.slots[0]->raw->friction);
        info.object->setRestitution(info.slots[0]->raw->bounciness);
    }
    entry.body->setCollisionShape(shape);
    info.compound = std::move(compound);
    entry.kindApplied = false;
    ApplyKind(entry);
}

void PhysicsSystem::ApplyKind(RigidbodyEntry& entry) {
    Rigidbody& rigidbody = *entry.raw;
    btRigidBody& body = *entry.body;
    if (entry.info.inWorld) {
        world->removeRigidBody(&body);
        entry.info.inWorld = false;
    }
    entry.isKinematic = rigidbody.isKinematic;
    entry.mass = rigidbody.mass;
    entry.useGravity = rigidbody.useGravity;
    entry.kindApplied = true;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (entry.isKinematic) {
        entry.info.kind = Body::Kind::Kinematic;
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        entry.info.kind = Body::Kind::Dynamic;
        body.setCollisionFlags(flags);
        float mass = std::max(entry.mass, 1e-4f);
        btVector3 inertia(mass / 6, mass / 6, mass / 6);
        if (body.getCollisionShape() != entry.emptyShape.get())
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    body.setFlags(entry.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    entry.constraints = ~0u;
    Readd(entry.info);
    if (!entry.useGravity) body.setGravity(btVector3(0, 0, 0));
}

void PhysicsSystem::SyncRigidbody(RigidbodyEntry& entry) {
    Rigidbody& rigidbody = *entry.raw;
    btRigidBody& body = *entry.body;
    if (entry.shapeDirty) RebuildBody(entry);
    if (!entry.kindApplied || rigidbody.isKinematic != entry.isKinematic || rigidbody.mass != entry.mass ||
        rigidbody.useGravity != entry.useGravity)
        ApplyKind(entry);
    if (rigidbody.drag != entry.drag || rigidbody.angularDrag != entry.angularDrag) {
        entry.drag = rigidbody.drag;
        entry.angularDrag = rigidbody.angularDrag;
        body.setDamping(Damping(entry.drag), Damping(entry.angularDrag));
    }
    if (rigidbody.constraints != entry.constraints) {
        entry.constraints = rigidbody.constraints;
        auto free = [&](uint32_t flag) { return (entry.constraints & flag) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
        body.setAngularFactor(btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    }
    Transform& transform = *entry.transform;
    uint64_t stamp = transform.ChangeStamp();
    bool moved = stamp != entry.stamp;
    entry.stamp = stamp;
    if (entry.isKinematic) {
        // Bullet moves a kinematic body to its motion state's pose during the step and takes the
        // velocity it pushes with from the move.
        if (entry.hasMoveTarget) {
            entry.motion->setWorldTransform(entry.moveTarget);
        } else if (moved) {
            entry.motion->setWorldTransform(PoseOf(transform));
        }
    } else if (moved) {
        btTransform pose = PoseOf(transform);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        entry.motion->setWorldTransform(pose);
        body.activate(true);
    }
    FollowAttachedTriggers(entry);
}

void PhysicsSystem::FollowAttachedTriggers(RigidbodyEntry& entry) {
    btTransform pose = entry.isKinematic ? btTransform() : entry.body->getWorldTransform();
    if (entry.isKinematic) entry.motion->getWorldTransform(pose);
    for (ColliderSlot* slot : entry.triggers) {
        if (slot->own) slot->own->object->setWorldTransform(pose * slot->local);
    }
}

// Joints.

namespace {

JointSettings SettingsOf(const ConfigurableJoint& joint) {
    JointSettings s;
    s.connected = joint.connectedBody.Get();
    s.anchor = joint.anchor;
    s.axis = joint.axis;
    s.secondaryAxis = joint.secondaryAxis;
    ConfigurableJointMotion motions[6] = {joint.xMotion,        joint.yMotion,        joint.zMotion,
                                          joint.angularXMotion, joint.angularYMotion, joint.angularZMotion};
    std::copy(std::begin(motions), std::end(motions), s.motions);
    s.linearLimit = joint.linearLimit;
    s.lowX = joint.lowAngularXLimit;
    s.highX = joint.highAngularXLimit;
    s.limitY = joint.angularYLimit;
    s.limitZ = joint.angularZLimit;
    JointDrive drives[5] = {joint.xDrive, joint.yDrive, joint.zDrive, joint.angularXDrive,
                            joint.angularYZDrive};
    std::copy(std::begin(drives), std::end(drives), s.drives);
    s.targetPosition = joint.targetPosition;
    s.targetAngles = joint.targetAngles;
    return s;
}

// The joint frame in its body's frame: X along `axis`, Y along `secondaryAxis`.
btTransform JointFrame(const JointSettings& s, const Vector3& scale) {
    Vector3 x = math::Normalized(s.axis);
    if (glm::length(x) < 1e-6f) x = math::Right;
    Vector3 y = math::ProjectOnPlane(s.secondaryAxis, x);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? math::Up : math::Forward;
    y = math::Normalized(math::ProjectOnPlane(y, x));
    Vector3 z = glm::cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(basis, ToBullet(s.anchor * scale));
}

void ApplyAxis(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion motion, float low,
               float high, const JointDrive& drive, float target) {
    switch (motion) {
        case ConfigurableJointMotion::Locked:
            c.setLimit(axis, 0, 0);
            return;
        case ConfigurableJointMotion::Limited:
            c.setLimit(axis, low, high);
            break;
        case ConfigurableJointMotion::Free:
            c.setLimit(axis, 1, -1);
            break;
    }
    if (drive.positionSpring <= 0 && drive.positionDamper <= 0) return;
    c.enableSpring(axis, true);
    c.setStiffness(axis, drive.positionSpring);
    c.setDamping(axis, drive.positionDamper);
    // Bullet measures the connected frame from this body's frame: the opposite of this body's move.
    c.setEquilibriumPoint(axis, -target);
}

}  // namespace

void PhysicsSystem::SyncJoint(JointEntry& entry) {
    ConfigurableJoint& joint = *entry.raw;
    JointSettings settings = SettingsOf(joint);
    auto* own = joint.GetComponent<Rigidbody>();
    RigidbodyEntry* a = own ? own->entry : nullptr;
    RigidbodyEntry* b = settings.connected ? settings.connected->entry : nullptr;
    if (entry.built && settings == entry.settings && a == entry.a && b == entry.b) return;
    DestroyConstraint(entry);
    entry.settings = settings;
    entry.a = a;
    entry.b = b;
    entry.built = true;
    if (!a || !b || a == b) return;

    btTransform frameA = JointFrame(settings, glm::abs(own->transform().LossyScale()));
    btTransform frameB = b->body->getWorldTransform().inverse() * a->body->getWorldTransform() * frameA;
    entry.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA, frameB);
    auto& c = *entry.constraint;
    float lin = settings.linearLimit;
    const auto* m = settings.motions;
    ApplyAxis(c, 0, m[0], -lin, lin, settings.drives[0], settings.targetPosition.x);
    ApplyAxis(c, 1, m[1], -lin, lin, settings.drives[1], settings.targetPosition.y);
    ApplyAxis(c, 2, m[2], -lin, lin, settings.drives[2], settings.targetPosition.z);
    const float r = math::Deg2Rad;
    ApplyAxis(c, 3, m[3], settings.lowX * r, settings.highX * r, settings.drives[3],
              settings.targetAngles.x * r);
    ApplyAxis(c, 4, m[4], -settings.limitY * r, settings.limitY * r, settings.drives[4],
              settings.targetAngles.y * r);
    ApplyAxis(c, 5, m[5], -settings.limitZ * r, settings.limitZ * r, settings.drives[4],
              settings.targetAngles.z * r);
    world->addConstraint(&c, true);
    a->body->activate(true);
    b->body->activate(true);
}

void PhysicsSystem::DestroyConstraint(JointEntry& entry) {
    if (entry.constraint) {
        world->removeConstraint(entry.constraint.get());
        if (entry.a) entry.a->body->activate(true);
        entry.constraint.reset();
    }
    entry.built = false;
    entry.a = entry.b = nullptr;
}

// The step.

void PhysicsSystem::FixedStep() {
    FrameProfile::Scope profile(FramePhase::Physics);
    unloading = false;
    Sync(true);
    for (auto& entry : rigidbodies) {
        entry->preStepVelocity = entry->body->getLinearVelocity();
        entry->previous = entry->body->getWorldTransform();
    }
    world->stepSimulation(Time::fixedDeltaTime, 0);
    WriteBack();
    CollectPairs();
    DispatchPairs();
}

void PhysicsSystem::WriteBack() {
    for (auto& entry : rigidbodies) {
        btRigidBody& body = *entry->body;
        entry->latest = body.getWorldTransform();
        bool kinematicMove = entry->isKinematic && entry->hasMoveTarget;
        if (!kinematicMove && (entry->isKinematic || !body.isActive())) continue;
        entry->hasMoveTarget = false;
        WritePose(*entry, entry->latest);
    }
}

void PhysicsSystem::BeforeUpdate() {
    float fixed = Time::fixedDeltaTime;
    if (!(fixed > 0)) return;
    float alpha = std::clamp(static_cast<float>((Time::time - Time::fixedTime) / fixed), 0.0f, 1.0f);
    for (auto& entry : rigidbodies) {
        if (entry->isKinematic || entry->raw->interpolation != RigidbodyInterpolation::Interpolate) continue;
        // A body moved by hand since the step shows where it was put.
        if (entry->transform->ChangeStamp() != entry->stamp) continue;
        if (!entry->body->isActive() && SamePose(entry->previous, entry->latest)) continue;
        btTransform pose(entry->previous.getRotation().slerp(entry->latest.getRotation(), alpha),
                         entry->previous.getOrigin().lerp(entry->latest.getOrigin(), alpha));
        WritePose(*entry, pose);
    }
}

void PhysicsSystem::WritePose(RigidbodyEntry& entry, const btTransform& pose) {
    Transform& transform = *entry.transform;
    transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    entry.stamp = transform.ChangeStamp();
    for (ColliderSlot* slot : entry.info.slots) slot->stamp = slot->transform->ChangeStamp();
    for (ColliderSlot* slot : entry.triggers) slot->stamp = slot->transform->ChangeStamp();
}

void PhysicsSystem::CollectPairs() {
    for (auto& [key, record] : pairs) record->seen = false;
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        int points = manifold->getNumContacts();
        if (points == 0) continue;
        Body* bodyA = BodyOf(manifold->getBody0());
        Body* bodyB = BodyOf(manifold->getBody1());
        if (!bodyA || !bodyB) continue;
        // Bodies at rest keep their contacts as they were: nothing to read again.
        bool resting = !manifold->getBody0()->isActive() && !manifold->getBody1()->isActive();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > ContactOffset) continue;
            ColliderSlot* slotA = bodyA->SlotAt(point.m_index0);
            ColliderSlot* slotB = bodyB->SlotAt(point.m_index1);
            if (!slotA || !slotB || slotA == slotB) continue;
            PairKey key = KeyOf(slotA->id, slotB->id);
            auto [it, inserted] = pairs.try_emplace(key);
            if (inserted) {
                it->second = std::make_unique<PairRecord>();
                pairOrder.push_back(key);
            }
            PairRecord& record = *it->second;
            if (resting && record.notified) {
                record.seen = record.resting = true;
                break;
            }
            if (!record.seen) {
                record.seen = true;
                record.resting = resting;
                bool swap = slotA->id != key.a;
                record.slotA = swap ? slotB : slotA;
                record.slotB = swap ? slotA : slotB;
                record.a = record.slotA->raw;
                record.b = record.slotB->raw;
                bool trigger = slotA->trigger || slotB->trigger;
                record.switched = record.notified && trigger != record.trigger;
                record.trigger = trigger;
                record.contactsA.clear();
                record.contactsB.clear();
                btVector3 va =
                    record.slotA->rigidbody ? record.slotA->rigidbody->preStepVelocity : btVector3(0, 0, 0);
                btVector3 vb =
                    record.slotB->rigidbody ? record.slotB->rigidbody->preStepVelocity : btVector3(0, 0, 0);
                record.relativeVelocity = FromBullet(vb - va);
            }
            if (record.trigger) continue;
            // Bullet's normal points from the second object toward the first.
            bool aFirst = record.slotA == slotA;
            Vector3 normalOnA = FromBullet(aFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
            Vector3 where = FromBullet(point.getPositionWorldOnB());
            record.contactsA.push_back({where, normalOnA, point.getDistance()});
            record.contactsB.push_back({where, -normalOnA, point.getDistance()});
        }
    }
}

namespace {

enum PairEvent { Enter, Stay, Exit };

const char* TriggerName(int kind) {
    static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    return names[kind];
}
const char* CollisionName(int kind) {
    static const char* names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    return names[kind];
}

template <class F>
void DeliverTo(GameObject& object, const char* method, F&& call) {
    if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
        if (!behaviour || !behaviour->IsAlive()) continue;
        Engine::Guard(behaviour, method, [&] { call(*behaviour); });
    }
}

// To the collider's object and, when it differs, to its rigid body's object.
template <class F>
void DeliverToSide(Collider& self, Rigidbody* rigidbody, const char* method, F&& call) {
    GameObject& object = self.gameObject();
    DeliverTo(object, method, call);
    if (rigidbody && rigidbody->IsAlive() && &rigidbody->gameObject() != &object)
        DeliverTo(rigidbody->gameObject(), method, call);
}

}  // namespace

void PhysicsSystem::Deliver(PairRecord& record, int kind) {
    Collider* a = record.a.Get();
    Collider* b = record.b.Get();
    if (!a || !b) return;
    Rigidbody* rbA = record.slotA->rigidbody ? record.slotA->rigidbody->raw : nullptr;
    Rigidbody* rbB = record.slotB->rigidbody ? record.slotB->rigidbody->raw : nullptr;
    if (record.trigger) {
        const char* method = TriggerName(kind);
        auto send = [kind](Behaviour& behaviour, Collider& other) {
            if (kind == Enter) behaviour.OnTriggerEnter(other);
            if (kind == Stay) behaviour.OnTriggerStay(other);
            if (kind == Exit) behaviour.OnTriggerExit(other);
        };
        DeliverToSide(*a, rbA, method, [&](Behaviour& behaviour) { send(behaviour, *b); });
        if (record.ended) return;
        if (Collider* other = record.a.Get(); other && record.b)
            DeliverToSide(*b, rbB, method, [&](Behaviour& behaviour) { send(behaviour, *other); });
        return;
    }
    const char* method = CollisionName(kind);
    auto send = [kind](Behaviour& behaviour, const Collision& collision) {
        if (kind == Enter) behaviour.OnCollisionEnter(collision);
        if (kind == Stay) behaviour.OnCollisionStay(collision);
        if (kind == Exit) behaviour.OnCollisionExit(collision);
    };
    auto collisionWith = [&](Collider& other, Rigidbody* otherBody, const std::vector<ContactPoint>& contacts,
                             const Vector3& relative) {
        Collision collision;
        collision.gameObject = &other.gameObject();
        collision.collider = other;
        collision.rigidbody = otherBody;
        collision.transform = &other.transform();
        if (kind != Exit) collision.contacts = contacts;
        collision.relativeVelocity = relative;
        return collision;
    };
    Collision forA = collisionWith(*b, rbB, record.contactsA, record.relativeVelocity);
    DeliverToSide(*a, rbA, method, [&](Behaviour& behaviour) { send(behaviour, forA); });
    if (record.ended || !record.a || !record.b) return;
    Collision forB = collisionWith(*a, rbA, record.contactsB, -record.relativeVelocity);
    DeliverToSide(*b, rbB, method, [&](Behaviour& behaviour) { send(behaviour, forB); });
}

void PhysicsSystem::DispatchPairs() {
    dispatchOrder.assign(pairOrder.begin(), pairOrder.end());
    for (const PairKey& key : dispatchOrder) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        PairRecord& record = *it->second;
        if (!record.seen) {
            auto owned = std::move(it->second);
            pairs.erase(it);
            if (owned->notified) Deliver(*owned, Exit);
            continue;
        }
        if (std::exchange(record.switched, false)) {
            record.trigger = !record.trigger;
            Deliver(record, Exit);
            record.trigger = !record.trigger;
            record.notified = false;
            if (!pairs.contains(key)) continue;
        }
        bool entering = !record.notified;
        record.notified = true;
        if (entering || !record.resting) Deliver(record, entering ? Enter : Stay);
    }
    std::erase_if(pairOrder, [this](const PairKey& key) { return !pairs.contains(key); });
    retiredPairs.clear();
}

void PhysicsSystem::SendExits(ColliderSlot& slot) {
    std::vector<std::unique_ptr<PairRecord>> leaving;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.a == slot.id || it->first.b == slot.id) {
            leaving.push_back(std::move(it->second));
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(pairOrder, [this](const PairKey& key) { return !pairs.contains(key); });
    // A record may be in the middle of its own delivery (a callback disabled its collider): it
    // stays allocated until the dispatch ends.
    for (auto& record : leaving) {
        if (record->notified && !unloading) Deliver(*record, Exit);
        record->ended = true;
        retiredPairs.push_back(std::move(record));
    }
}

// Filters.

bool PhysicsSystem::BodiesMeet(const Body& a, const Body& b) const {
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    if (!(a.meets & b.layers) || !(b.meets & a.layers)) return false;
    bool triggers = a.kind == Body::Kind::Trigger || b.kind == Body::Kind::Trigger;
    if (triggers) {
        if (!a.rigidbody && !b.rigidbody) return false;
    } else if (a.kind != Body::Kind::Dynamic && b.kind != Body::Kind::Dynamic) {
        return false;
    }
    if (!ignored.empty() && a.slots.size() == 1 && b.slots.size() == 1)
        return !ignored.contains(KeyOf(a.slots[0]->id, b.slots[0]->id));
    return true;
}

bool PhysicsSystem::SlotsMeet(const ColliderSlot& a, const ColliderSlot& b) const {
    if (!(Physics::CollisionMask(a.layer) & (1u << (b.layer & 31)))) return false;
    return ignored.empty() || !ignored.contains(KeyOf(a.id, b.id));
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    PairKey key = KeyOf(a.GetInstanceID(), b.GetInstanceID());
    bool changed = ignore ? ignored.insert(key).second : ignored.erase(key) > 0;
    if (!changed) return;
    // Fresh pairs for both bodies, so no stale contact outlives the change.
    for (Collider* collider : {&a, &b}) {
        if (collider->slot && collider->slot->body && collider->slot->body->inWorld) {
            WakeAround(*collider->slot->body);
            Readd(*collider->slot->body);
        }
    }
}

bool PhysicsSystem::IsIgnored(const Collider& a, const Collider& b) const {
    return ignored.contains(KeyOf(a.GetInstanceID(), b.GetInstanceID()));
}

void PhysicsSystem::SetGravity(const Vector3& gravity) {
    world->setGravity(ToBullet(gravity));
    for (auto& entry : rigidbodies) {
        if (!entry->useGravity) entry->body->setGravity(btVector3(0, 0, 0));
        entry->body->activate(true);
    }
}

// Queries.

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                            float maxDistance, uint32_t mask, bool hitTriggers) {
    Vector3 dir = math::Normalized(direction);
    if (glm::length(dir) == 0 || !(maxDistance > 0)) return false;
    Sync(false);
    float length = std::min(maxDistance, MaxCastDistance);
    btVector3 from = ToBullet(origin);
    btVector3 to = ToBullet(origin + dir * length);
    RayCallback callback(from, to, {mask, hitTriggers});
    RayWalker walker(callback);
    broadphase->rayTest(from, to, walker);
    if (!callback.slot) return false;
    if (hit) {
        float fraction = callback.m_closestHitFraction;
        FillHit(*hit, *callback.slot, from.lerp(to, fraction), callback.normal, fraction * length);
    }
    return true;
}

bool PhysicsSystem::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                               float maxDistance, uint32_t mask, bool hitTriggers) {
    Vector3 dir = math::Normalized(direction);
    if (glm::length(dir) == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
    Sync(false);
    float length = std::min(maxDistance, MaxCastDistance);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    btTransform to(btQuaternion::getIdentity(), ToBullet(origin + dir * length));
    SweepCallback callback({mask, hitTriggers});
    world->convexSweepTest(&sphere, from, to, callback);
    if (!callback.slot) return false;
    float fraction = callback.m_closestHitFraction;
    FillHit(hit, *callback.slot, callback.point, callback.normal, fraction * length);
    return true;
}

int PhysicsSystem::OverlapSphere(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                 uint32_t mask, bool hitTriggers) {
    if (results.empty() || !(radius > 0)) return 0;
    Sync(false);
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
    OverlapCallback callback({mask, hitTriggers}, results);
    world->contactTest(&probe, callback);
    return callback.count;
}

Bounds PhysicsSystem::BoundsOf(const Collider& collider) {
    Sync(false);
    ColliderSlot* slot = collider.slot;
    if (!slot || !slot->body || !slot->shape.shape) return {};
    btTransform pose = slot->body->object->getWorldTransform();
    if (!slot->own) pose = pose * slot->local;
    btVector3 min, max;
    slot->shape.shape->getAabb(pose, min, max);
    return Bounds::FromMinMax(FromBullet(min), FromBullet(max));
}

}  // namespace hh
