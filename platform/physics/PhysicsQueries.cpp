// The physics world's queries: ray, sphere cast, sphere overlap and collider bounds.

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RayBroadphase.h"

namespace hh {

using bullet::FromBullet;
using bullet::ToBullet;

namespace {

// Casts stop this far out; Bullet needs finite ends.
constexpr float maxCastDistance = 1e5f;

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A cast's direction at unit length; zero, so that the cast misses, when it has none or is not finite.
Vector3 CastDirection(const Vector3& direction) {
    Vector3 dir = math::Normalized(direction);
    return IsFinite(dir) ? dir : Vector3(0);
}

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

// The collider of `object` a hit fell on, or null.
ColliderSlot* SlotHit(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
    Body* body = BodyOf(object);
    return body ? body->SlotAt(ChildIndex(info)) : nullptr;
}

// A hit's normal in world space, as Bullet gives it either way.
btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool normalInWorldSpace) {
    return normalInWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

// A hit kept from one cast to the next mostly names the same objects again: taking a reference
// counts its owner's liveness up and the old one's down, so an unchanged one is left alone.
template <class T>
void Retarget(Ref<T>& ref, T* target) {
    if (ref.Get() != target || !target) ref = target;
}

void FillHit(RaycastHit& hit, ColliderSlot& slot, const btVector3& point, const btVector3& normal,
             float distance) {
    hit.point = FromBullet(point);
    hit.normal = math::Normalized(FromBullet(normal));
    hit.distance = distance;
    Rigidbody* rigidbody = slot.rigidbody ? slot.rigidbody->raw : nullptr;
    Retarget(hit.collider, slot.raw);
    Retarget(hit.rigidbody, rigidbody);
    Retarget(hit.transform, rigidbody ? &rigidbody->transform() : &slot.raw->transform());
}

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, QueryFilter filter)
        : from(from), to(to), filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Passes(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        ColliderSlot* candidate = SlotHit(result.m_collisionObject, result.m_localShapeInfo);
        if (!filter.Passes(candidate) || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        btVector3 n = WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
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

// Walks the broadphase along a ray, nearer boxes first, and enters no box that starts beyond the
// closest hit so far: the walk stops at the first hit along the ray, whatever lies behind it. Still
// proxies are walked in the broadphase's flat copy, moving ones in Bullet's tree. Boxes, spheres
// and capsules, most of a house, are met in closed form; other shapes go through Bullet's ray test.
class RayWalker {
public:
    explicit RayWalker(RayCallback& result) : result(result), from(result.from) {
        btVector3 d = result.to - result.from;
        for (int i = 0; i < 3; ++i) {
            inverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
            negative[i] = inverse[i] < 0;
        }
    }

    void Walk(RayBroadphase& broadphase) {
        still = &broadphase.Still();
        const btDbvtNode* moving = broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_root;
        const float enterStill = still->root == RayBroadphase::none ? kMiss : Enter(still->min, still->max);
        const float enterMoving = Enter(moving);
        if (enterStill <= enterMoving) {
            VisitStill(still->root, enterStill);
            Visit(moving, enterMoving);
            return;
        }
        Visit(moving, enterMoving);
        VisitStill(still->root, enterStill);
    }

    // Meets the leaf's collider when the ray enters its box before the closest hit so far.
    void Meet(const btDbvtNode& leaf) {
        if (Enter(&leaf) > result.m_closestHitFraction) return;
        Process(ObjectOf(leaf));
    }

    // Nothing can come nearer than a hit where the ray starts.
    bool Done() const { return result.m_closestHitFraction == 0; }

private:
    // Where along the ray (as a fraction) it enters the box; above 1 when it misses.
    float Enter(const btScalar* min, const btScalar* max) const {
        float near = 0, far = 1;
        for (int i = 0; i < 3; ++i) {
            // A box's near face along an axis is its low one when the ray runs up that axis.
            const float t1 = ((negative[i] ? max : min)[i] - from[i]) * inverse[i];
            const float t2 = ((negative[i] ? min : max)[i] - from[i]) * inverse[i];
            near = std::max(near, t1);
            far = std::min(far, t2);
        }
        return near > far ? kMiss : near;
    }
    float Enter(const btDbvtNode* node) const {
        return node ? Enter(node->volume.Mins(), node->volume.Maxs()) : kMiss;
    }

    static btCollisionObject* ObjectOf(const btDbvtNode& leaf) {
        return static_cast<btCollisionObject*>(
            static_cast<const btBroadphaseProxy*>(leaf.data)->m_clientObject);
    }

    void Visit(const btDbvtNode* node, float enter) {
        if (enter > result.m_closestHitFraction || Done()) return;
        if (node->isleaf()) {
            Process(ObjectOf(*node));
            return;
        }
        float t[2] = {Enter(node->childs[0]), Enter(node->childs[1])};
        int first = t[1] < t[0];
        Visit(node->childs[first], t[first]);
        Visit(node->childs[1 - first], t[1 - first]);
    }

    // The same walk over the flat copy, whose nodes hold their children's boxes.
    void VisitStill(int32_t child, float enter) {
        if (enter > result.m_closestHitFraction || Done()) return;
        if (child < 0) {
            Process(still->objects[static_cast<size_t>(-1 - child)]);
            return;
        }
        const RayBroadphase::Node& node = still->nodes[static_cast<size_t>(child)];
        int32_t near = node.child[0], far = node.child[1];
        float nearEnter = Enter(node.min[0], node.max[0]);
        float farEnter = Enter(node.min[1], node.max[1]);
        if (farEnter < nearEnter) {
            std::swap(near, far);
            std::swap(nearEnter, farEnter);
        }
        VisitStill(near, nearEnter);
        VisitStill(far, farEnter);
    }

    void Process(btCollisionObject* object) {
        Body* body = BodyOf(object);
        if (!result.filter.Passes(body)) return;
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
    }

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

    static constexpr float kMiss = 2;

    RayCallback& result;
    const btVector3 from;
    btVector3 inverse;
    bool negative[3];
    const RayBroadphase::StillTree* still = nullptr;
};

// Appends the leaves of the tree below `node` whose boxes meet `box`, each with its box's distance
// from `origin`, when the filter lets a query look at its body.
template <class Leaf>
void GatherLeaves(const btDbvtNode* node, const btDbvtAabbMm& box, const btVector3& origin,
                  QueryFilter filter, std::vector<Leaf>& leaves) {
    if (!node || !Intersect(node->volume, box)) return;
    if (node->isinternal()) {
        GatherLeaves(node->childs[0], box, origin, filter, leaves);
        GatherLeaves(node->childs[1], box, origin, filter, leaves);
        return;
    }
    auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
    if (!filter.Passes(BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)))) return;
    btVector3 nearest = origin;
    nearest.setMax(node->volume.Mins());
    nearest.setMin(node->volume.Maxs());
    leaves.push_back({nearest.distance(origin), node});
}

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCallback(QueryFilter filter) : filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Passes(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        ColliderSlot* candidate = SlotHit(result.m_hitCollisionObject, result.m_localShapeInfo);
        if (!filter.Passes(candidate) || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        btVector3 n = WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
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

}  // namespace

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                            float maxDistance, uint32_t mask, bool hitTriggers) {
    Vector3 dir = CastDirection(direction);
    if (glm::length(dir) == 0 || !(maxDistance > 0) || !IsFinite(origin)) return false;
    Sync(false);
    float length = std::min(maxDistance, maxCastDistance);
    btVector3 from = ToBullet(origin);
    btVector3 to = ToBullet(origin + dir * length);
    RayCallback callback(from, to, {mask, hitTriggers});
    RayWalker walker(callback);
    // The world's broadphase is ours (see the constructor).
    walker.Walk(static_cast<RayBroadphase&>(*broadphase));
    if (!callback.slot) return false;
    if (hit) {
        float fraction = callback.m_closestHitFraction;
        FillHit(*hit, *callback.slot, from.lerp(to, fraction), callback.normal, fraction * length);
    }
    return true;
}

int PhysicsSystem::RaycastFan(const Vector3& origin, std::span<const Vector3> directions,
                              std::span<RaycastHit> hits, float maxDistance, uint32_t mask,
                              bool hitTriggers) {
    const size_t count = std::min(directions.size(), hits.size());
    // Hits past the directions, or all of them when nothing can be hit, are misses.
    const bool castable = maxDistance > 0 && IsFinite(origin);
    for (size_t i = castable ? count : 0; i < hits.size(); ++i) hits[i] = {};
    if (!castable) return 0;
    Sync(false);
    const float length = std::min(maxDistance, maxCastDistance);
    const btVector3 from = ToBullet(origin);
    const QueryFilter filter{mask, hitTriggers};
    // The fan's box holds every ray, so the leaves it meets are all any ray can meet.
    btVector3 min = from, max = from;
    for (size_t i = 0; i < count; ++i) {
        btVector3 to = ToBullet(origin + CastDirection(directions[i]) * length);
        min.setMin(to);
        max.setMax(to);
    }
    fanLeaves.clear();
    const btDbvtAabbMm box = btDbvtAabbMm::FromMM(min, max);
    for (const btDbvt& tree : static_cast<const btDbvtBroadphase&>(*broadphase).m_sets)
        GatherLeaves(tree.m_root, box, from, filter, fanLeaves);
    std::sort(fanLeaves.begin(), fanLeaves.end(),
              [](const FanLeaf& a, const FanLeaf& b) { return a.distance < b.distance; });
    // A ray meets no collider nearer than the collider's box; rounding gets a little leeway.
    const float slack = 1e-5f * (1 + length);
    int found = 0;
    for (size_t i = 0; i < count; ++i) {
        Vector3 dir = CastDirection(directions[i]);
        if (glm::length(dir) == 0) {
            hits[i] = {};
            continue;
        }
        btVector3 to = ToBullet(origin + dir * length);
        RayCallback callback(from, to, filter);
        RayWalker walker(callback);
        for (const FanLeaf& leaf : fanLeaves) {
            if (walker.Done() || leaf.distance > callback.m_closestHitFraction * length + slack) break;
            walker.Meet(*leaf.leaf);
        }
        if (!callback.slot) {
            hits[i] = {};
            continue;
        }
        float fraction = callback.m_closestHitFraction;
        FillHit(hits[i], *callback.slot, from.lerp(to, fraction), callback.normal, fraction * length);
        ++found;
    }
    return found;
}

bool PhysicsSystem::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                               float maxDistance, uint32_t mask, bool hitTriggers) {
    Vector3 dir = CastDirection(direction);
    if (glm::length(dir) == 0 || !(maxDistance > 0) || !(radius > 0) || !IsFinite(origin)) return false;
    Sync(false);
    float length = std::min(maxDistance, maxCastDistance);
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
    return Overlap(probe, results, mask, hitTriggers);
}

int PhysicsSystem::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                              std::span<Ref<Collider>> results, uint32_t mask, bool hitTriggers) {
    if (results.empty() || !(std::min({halfExtents.x, halfExtents.y, halfExtents.z}) > 0)) return 0;
    Sync(false);
    btBoxShape box(ToBullet(halfExtents));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(ToBullet(rotation), ToBullet(center)));
    return Overlap(probe, results, mask, hitTriggers);
}

int PhysicsSystem::Overlap(btCollisionObject& probe, std::span<Ref<Collider>> results, uint32_t mask,
                           bool hitTriggers) {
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
