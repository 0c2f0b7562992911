#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"

class btBroadphaseInterface;
struct btDbvtNode;
class btCollisionObject;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;

namespace hh {

class Collider;
class ConfigurableJoint;
class Rigidbody;
struct Body;
struct ColliderSlot;
struct JointEntry;
struct RigidbodyEntry;

// The physics world: one Bullet dynamics world stepped in each fixed step. Components register
// when they are enabled and leave when they are disabled; their field and transform changes are
// picked up at the start of each step (or before a query once something registered or left).
// After a step it writes dynamic poses back to the transforms and sends the trigger and contact
// callbacks from the difference between this step's touching collider pairs and the last.
// Queries live in PhysicsQueries.cpp, contact delivery in PhysicsContacts.cpp, and the Bullet code
// of bodies and joints with their components (Rigidbody.cpp, ConfigurableJoint.cpp).
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The system of the running engine, or null.
    static PhysicsSystem* Current() { return current; }

    void FixedStep() override;
    // Puts interpolated bodies between their last two step poses.
    void BeforeUpdate() override;
    // The scene's colliders leave without callbacks: their pairs end silently.
    void SceneUnloading(Scene& scene) override;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Forget(Collider& collider);
    void Register(Rigidbody& rigidbody);
    void Unregister(Rigidbody& rigidbody);
    void Register(ConfigurableJoint& joint);
    void Unregister(ConfigurableJoint& joint);

    // Brings the world up to date with the components; `full` also looks at every field and move.
    void Sync(bool full);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 uint32_t mask, bool hitTriggers);
    int RaycastFan(const Vector3& origin, std::span<const Vector3> directions, std::span<RaycastHit> hits,
                   float maxDistance, uint32_t mask, bool hitTriggers);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance, uint32_t mask, bool hitTriggers);
    int OverlapSphere(const Vector3& position, float radius, std::span<Ref<Collider>> results, uint32_t mask,
                      bool hitTriggers);
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                   std::span<Ref<Collider>> results, uint32_t mask, bool hitTriggers);
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    void SetGravity(const Vector3& gravity);
    Bounds BoundsOf(const Collider& collider);

    // Whether two bodies or two colliders of bodies may touch.
    bool BodiesMeet(const Body& a, const Body& b) const;
    bool SlotsMeet(const ColliderSlot& a, const ColliderSlot& b) const;

    // A static solid collider's world box and its object's layer.
    struct StaticBox {
        Bounds bounds;
        int layer = 0;
    };
    // Appends every static solid collider in the world, the world brought up to date first.
    void GatherStaticBoxes(std::vector<StaticBox>& boxes);
    // Grows whenever a static solid collider comes, goes, moves, changes shape or layer.
    uint64_t StaticVersion() const { return staticVersion; }

    // Wall time spent in Bullet's own step since the system began, beside what the engine adds.
    double BulletStepSeconds() const { return bulletStepSeconds; }

    // The Bullet world, for engine code that adds bodies of its own.
    btDiscreteDynamicsWorld& World() { return *world; }
    // The Bullet object holding `collider` (its rigid body's, or its own), the world brought up to
    // date first; null while it is not in the world. For engine code with bodies of its own.
    btCollisionObject* CollisionObjectOf(Collider& collider);

private:
    // A broadphase leaf a fan of rays may meet, and the distance of its box from the fan's origin.
    struct FanLeaf {
        float distance = 0;
        const btDbvtNode* leaf = nullptr;
    };
    // The colliders touching a probe object that is not in the world.
    int Overlap(btCollisionObject& probe, std::span<Ref<Collider>> results, uint32_t mask, bool hitTriggers);
    struct PairKey {
        uint64_t a = 0, b = 0;
        friend bool operator==(const PairKey&, const PairKey&) = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& key) const {
            return std::hash<uint64_t>()(key.a * 0x9e3779b97f4a7c15ull ^ key.b);
        }
    };
    struct PairRecord;
    struct OwnBodyParts;

    static PairKey KeyOf(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

    void SyncSlot(ColliderSlot& slot, bool reassign);
    void Reattach(ColliderSlot& slot, RigidbodyEntry* rigidbody, bool trigger);
    void Detach(ColliderSlot& slot);
    void BuildShape(ColliderSlot& slot);
    void MakeOwnBody(ColliderSlot& slot);
    void PlaceOwnBody(ColliderSlot& slot);
    // Other engine code (a puppet's muscles) may let an object through by its address; the storage
    // of one given up serves another body next, which must not inherit that.
    void ForgetIgnoresOf(const btCollisionObject& object);
    void WakeAround(const Body& body);
    void RefreshFilters();
    void StaticsChanged() { ++staticVersion; }
    // Rebuilds a broadphase tree that has grown much since it was last built.
    void BalanceBroadphase();
    void WriteBack();
    void CollectPairs();
    void DispatchPairs();
    std::unique_ptr<PairRecord> TakeRecord();
    // Room for `records` pairs in the pair lists, grown ahead so that a new pair seldom allocates.
    void ReservePairs(size_t records);
    void SendExits(ColliderSlot& slot);
    void Deliver(PairRecord& record, int kind);
    RigidbodyEntry* RigidbodyFor(const Collider& collider) const;

    static inline PhysicsSystem* current = nullptr;

    std::unique_ptr<btCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderSlot>> slots;
    std::vector<std::unique_ptr<RigidbodyEntry>> rigidbodies;
    // Registrations that ended and own bodies given up, kept with their storage for the next ones:
    // an item taken and dropped again allocates nothing.
    std::vector<std::unique_ptr<ColliderSlot>> spareSlots;
    std::vector<std::unique_ptr<RigidbodyEntry>> spareRigidbodies;
    std::vector<OwnBodyParts> spareOwnBodies;
    std::vector<std::unique_ptr<JointEntry>> joints;
    bool dirty = false;
    bool reassign = false;
    bool unloading = false;
    uint64_t staticVersion = 0;
    uint64_t matrixVersion = 0;
    double bulletStepSeconds = 0;
    int balancedLeaves[2] = {0, 0};  // leaves of each broadphase tree when last rebuilt

    // The pairs' and ignored pairs' nodes come from the pool, which keeps those of ended ones.
    std::pmr::unsynchronized_pool_resource pairPool;
    std::pmr::unordered_set<PairKey, PairHash> ignored;                             // on pairPool
    std::pmr::unordered_map<PairKey, std::unique_ptr<PairRecord>, PairHash> pairs;  // on pairPool
    size_t recordsMade = 0;
    std::vector<PairKey> pairOrder;
    std::vector<PairKey> dispatchOrder;
    // The leaves of the last fan of rays, kept for the next one.
    std::vector<FanLeaf> fanLeaves;
    // Records whose contact ended while callbacks may still hold them; freed after each dispatch.
    std::vector<std::unique_ptr<PairRecord>> retiredPairs;
    // Records of ended contacts, reused for new ones.
    std::vector<std::unique_ptr<PairRecord>> spareRecords;
};

}  // namespace hh
