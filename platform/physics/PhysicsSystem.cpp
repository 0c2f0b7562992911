/*
 * Mirrors the engine's colliders, rigid bodies and joints in a Bullet world and steps that world.
 * Registering a component mostly books an entry and marks the world dirty; the next Sync attaches
 * colliders to bodies, builds their shapes and places them. FixedStep does a full Sync, steps
 * Bullet, writes the poses back to the transforms and then collects and dispatches the contact
 * pairs, while BeforeUpdate blends between the last two poses. Which pairs may collide is settled
 * through callbacks set in the constructor: BodiesMeet for whole bodies, SlotsMeet for single
 * colliders within compounds.
 */
#include "platform/physics/PhysicsSystem.h"

#include <chrono>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "platform/core/FrameProfile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RayBroadphase.h"

namespace hh {

using bullet::FromBullet;
using bullet::ToBullet;

namespace {

// The last spare, or null when there is none.
template <class T>
std::unique_ptr<T> TakeSpare(std::vector<std::unique_ptr<T>>& spares) {
    if (spares.empty()) return nullptr;
    std::unique_ptr<T> spare = std::move(spares.back());
    spares.pop_back();
    return spare;
}

// Removes `item` from `list`, handing its ownership back.
template <class T>
std::unique_ptr<T> TakeOut(std::vector<std::unique_ptr<T>>& list, const T* item) {
    // The item must be in the list: the search result is used without a check for the end.
    auto found = std::ranges::find_if(list, [item](const std::unique_ptr<T>& p) { return p.get() == item; });
    std::unique_ptr<T> owned = std::move(*found);
    list.erase(found);
    return owned;
}

// Bullet calls this through a plain function pointer, so the system is reached through Current().
// It judges two single colliders where BodiesMeet could only judge the bodies holding them; a
// shape without a slot is let through.
bool ChildPairMeets(const btCollisionShape* a, const btCollisionShape* b) {
    PhysicsSystem* system = PhysicsSystem::Current();
    ColliderSlot* slotA = SlotOf(a);
    ColliderSlot* slotB = SlotOf(b);
    if (!system || !slotA || !slotB) return true;
    return system->SlotsMeet(*slotA, *slotB);
}

// Bullet asks this when two boxes first overlap, not again on each step. A change to layers or
// ignored pairs therefore takes effect only once the body is re-added, which is what Readd is for.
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
        // Both sides have to agree. A collider on layer 3 carries bit 8, so a mask of 12 (8 + 4)
        // accepts it and a mask of 4 does not; the same test then runs the other way with `meets`
        // and the group.
        return ours.kind != Body::Kind::Trigger && (ours.layers & uint32_t(other.m_collisionFilterMask)) &&
               (ours.meets & uint32_t(other.m_collisionFilterGroup));
    }

private:
    const PhysicsSystem& system;
};

// Wakes every rigid body whose box overlaps the given box.
class WakeCallback : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The upcast gives null for plain collision objects, so static colliders and triggers are
        // passed over.
        if (auto* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject())
            body->activate(true);
        return true;
    }
};

}  // namespace

PhysicsSystem::PhysicsSystem() : ignored(&pairPool), pairs(&pairPool) {
    PhysicsHeap::Install();
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<RayBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to all four parts, so they are made first and must outlive it.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    filter = std::make_unique<OverlapFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->setGravity(ToBullet(Physics::Gravity()));
    // Static boxes get their box when added (and re-added after a move); only moving ones need more.
    world->setForceUpdateAllAabbs(false);
    matrixVersion = Physics::MatrixVersion();
    current = this;
    // These two pointers are global to Bullet, so they can serve only one PhysicsSystem at a time;
    // the destructor clears them.
    gCompoundChildShapePairCallback = ChildPairMeets;
    gCompoundCompoundChildShapePairCallback = ChildPairMeets;
}

PhysicsSystem::~PhysicsSystem() {
    for (auto& joint : joints) {
        // Constraints leave first, while the bodies they refer to still exist.
        joint->DestroyConstraint(*world);
        // The component can outlive this system; a null entry marks it as no longer registered.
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
    // While this is set, ForgetIgnoresOf returns at once, sparing a scan of the whole world for
    // each departing body. The next collider or rigidbody to register, or the next FixedStep,
    // clears it.
    unloading = true;
}

// Only books the collider; its body and shape are made by the next Sync. A second call stops at
// the slot check. Raising `reassign` makes that Sync look up the rigidbody of every slot again.
void PhysicsSystem::Register(Collider& collider) {
    unloading = false;
    if (collider.slot) return;
    if (!collider.isTrigger) StaticsChanged();
    std::unique_ptr<ColliderSlot> slot = TakeSpare(spareSlots);
    if (!slot) slot = std::make_unique<ColliderSlot>();
    slot->raw = &collider;
    slot->transform = &collider.transform();
    slot->id = collider.GetInstanceID();
    collider.slot = slot.get();
    slots.push_back(std::move(slot));
    // Room to keep each of them once it leaves, taken while they come (as a scene loads).
    spareSlots.reserve(slots.capacity());
    spareOwnBodies.reserve(slots.capacity());
    dirty = reassign = true;
}

void PhysicsSystem::Unregister(Collider& collider) {
    ColliderSlot* slot = collider.slot;
    if (!slot) return;
    collider.slot = nullptr;
    SendExits(*slot);
    if (slot->own && slot->own->kind == Body::Kind::Static) StaticsChanged();
    // Detach has to come before the slot is reset: the reset frees the shape, and until Detach has
    // run an object in the world still uses it.
    Detach(*slot);
    std::unique_ptr<ColliderSlot> owned = TakeOut(slots, slot);
    *owned = ColliderSlot{};
    spareSlots.push_back(std::move(owned));
    dirty = true;
}

// Unregister leaves ignored pairs alone, so they survive a collider's leaving and coming back.
// This drops them for good, by instance id, whichever side of the pair the collider is on.
void PhysicsSystem::Forget(Collider& collider) {
    uint64_t id = collider.GetInstanceID();
    std::erase_if(ignored, [id](const PairKey& key) { return key.a == id || key.b == id; });
}

void PhysicsSystem::Register(Rigidbody& rigidbody) {
    unloading = false;
    if (rigidbody.entry) return;
    std::unique_ptr<RigidbodyEntry> entry = TakeSpare(spareRigidbodies);
    if (entry) {
        Renew(entry, rigidbody, entry->TakeParts());
    } else {
        entry = std::make_unique<RigidbodyEntry>(rigidbody);
    }
    rigidbody.entry = entry.get();
    rigidbodies.push_back(std::move(entry));
    spareRigidbodies.reserve(rigidbodies.capacity());
    // Colliders already registered may sit below this rigidbody and have belonged to one further
    // up, or to none, so all of them look again.
    dirty = reassign = true;
}

void PhysicsSystem::Unregister(Rigidbody& rigidbody) {
    RigidbodyEntry* entry = rigidbody.entry;
    if (!entry) return;
    for (auto& joint : joints) {
        // The joint's entry stays registered; only its constraint goes, since it must not outlive
        // the body it holds.
        if (joint->a == entry || joint->b == entry) joint->DestroyConstraint(*world);
    }
    // The Bullet body goes to the spares, so its motion is saved in the component first.
    rigidbody.velocity = FromBullet(entry->body->getLinearVelocity());
    rigidbody.angularVelocity = FromBullet(entry->body->getAngularVelocity());
    // Must precede the removal, as WakeAround does nothing for a body that is out of the world.
    WakeAround(entry->info);
    if (entry->info.inWorld) world->removeRigidBody(entry->body.get());
    ForgetIgnoresOf(*entry->body);
    for (ColliderSlot* slot : entry->info.slots) {
        // A null body makes the next SyncSlot attach the collider anew, to a rigidbody further up
        // or as a static one.
        slot->rigidbody = nullptr;
        slot->body = nullptr;
    }
    for (ColliderSlot* slot : entry->triggers) {
        // A trigger's own object stays in the world for now, merely unlinked; the Detach inside
        // the next Reattach takes it out.
        slot->own->rigidbody = nullptr;
        slot->rigidbody = nullptr;
        slot->body = nullptr;
    }
    rigidbody.entry = nullptr;
    spareRigidbodies.push_back(TakeOut(rigidbodies, entry));
    dirty = reassign = true;
}

void PhysicsSystem::Register(ConfigurableJoint& joint) {
    if (joint.entry) return;
    auto entry = std::make_unique<JointEntry>(joint);
    joint.entry = entry.get();
    joints.push_back(std::move(entry));
    dirty = true;
}

void PhysicsSystem::Unregister(ConfigurableJoint& joint) {
    JointEntry* entry = joint.entry;
    if (!entry) return;
    entry->DestroyConstraint(*world);
    joint.entry = nullptr;
    std::erase_if(joints, [entry](const std::unique_ptr<JointEntry>& e) { return e.get() == entry; });
}

// Searches from the collider's own object upwards and takes the nearest registered rigidbody. One
// without an entry is skipped, so a registered one above it can take its place.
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

// Queries pass false and pay nothing unless something has marked the world dirty. FixedStep passes
// true, so transforms and fields changed without that mark are picked up as well. Slots go first
// because they raise `shapeDirty` on the rigidbodies synced after them.
void PhysicsSystem::Sync(bool full) {
    if (!full && !dirty) return;
    dirty = false;
    if (matrixVersion != Physics::MatrixVersion()) {
        matrixVersion = Physics::MatrixVersion();
        RefreshFilters();
    }
    bool reassignNow = std::exchange(reassign, false);
    for (size_t i = 0; i < slots.size(); ++i) SyncSlot(*slots[i], reassignNow);
    for (auto& entry : rigidbodies) entry->Sync(*world);
    for (auto& joint : joints) joint->Sync(*world);
}

// Compares the component with what the slot last recorded and redoes only what differs. The order
// matters: attachment decides whether the slot has its own body or shares a rigidbody's, and the
// shape, material, layer and pose steps all branch on that.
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
    // Reattach zeroes the stamp, so a newly attached collider counts as moved even if its
    // transform never changed.
    moved = moved || slot.stamp == 0;
    slot.stamp = stamp;
    bool dynamic = slot.rigidbody != nullptr;
    if (moved || !slot.shape.shape) {
        // Signs are dropped: a mirrored scale of (-2, 1, 1) is taken as (2, 1, 1), so flipping an
        // axis rebuilds nothing.
        Vector3 scale = glm::abs(transform.LossyScale());
        if (scale != slot.scale) {
            slot.scale = scale;
            // NaN compares unequal to every number, itself included, so the key comparison cannot
            // match.
            slot.key[0] = std::nanf("");  // forces a rebuild below
        }
    }
    // CreateShape is told whether the collider belongs to a rigidbody, so gaining or losing one
    // calls for a new shape even when the key is the same.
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
            if (slot.own->kind == Body::Kind::Static) StaticsChanged();
            slot.own->layers = LayerMask(1u << (layer & 31));
            slot.own->meets = Physics::CollisionMask(layer);
            // Pairs made under the old layer would otherwise stay; adding the body again has each
            // of them judged afresh.
            Readd(*world, *slot.own);
        } else if (slot.rigidbody) {
            slot.rigidbody->shapeDirty = true;
        }
    }
    if (!moved && slot.body->inWorld) return;

    btTransform center(btQuaternion::getIdentity(), ToBullet(collider.Center() * slot.scale));
    if (slot.rigidbody) {
        // The collider's centre in the rigidbody's frame. Unrotated and at scale 1, a body at x =
        // 5 with a collider at x = 7 and a centre offset of 1 gives 3. When the whole object moves
        // as one this stays the same, and SamePose spares the compound a rebuild.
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
    // Values that count as out of date, so that SyncSlot applies pose, layer and material again to
    // the new body.
    slot.stamp = 0;
    slot.layer = -1;
    slot.friction = -1;
    // Solid colliders share their rigidbody's object. A trigger cannot, because Bullet's
    // no-contact-response flag holds for a whole object, so it gets one of its own even under a
    // rigidbody.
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
        if (slot.own->kind == Body::Kind::Static) StaticsChanged();
        // Neighbours are woken while the object is still in the world, so that whatever rested on
        // it starts to fall.
        WakeAround(*slot.own);
        if (slot.own->inWorld) world->removeCollisionObject(slot.ownObject.get());
        ForgetIgnoresOf(*slot.ownObject);
        spareOwnBodies.push_back({std::move(slot.ownObject), std::move(slot.own)});
    }
    if (RigidbodyEntry* entry = slot.rigidbody) {
        std::erase(entry->triggers, &slot);
        // Rebuilt at once instead of being flagged for the next Sync, because Unregister frees
        // this slot's shape right after.
        if (std::erase(entry->info.slots, &slot) > 0) entry->RebuildShape(*world);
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
        if (slot.own->kind == Body::Kind::Static) StaticsChanged();
        slot.ownObject->setCollisionShape(built.shape.get());
        // Static boxes are not refreshed during a step, so adding the object again is what gives
        // the broadphase the new shape's box.
        Readd(*world, *slot.own);
    } else if (slot.rigidbody) {
        slot.rigidbody->shapeDirty = true;
    }
    // The old shape goes only after nothing points at it.
    slot.shape = std::move(built);
}

void PhysicsSystem::MakeOwnBody(ColliderSlot& slot) {
    if (!spareOwnBodies.empty()) {
        slot.ownObject = std::move(spareOwnBodies.back().object);
        slot.own = std::move(spareOwnBodies.back().body);
        spareOwnBodies.pop_back();
        slot.own->Reset();
    } else {
        slot.own = std::make_unique<Body>();
    }
    Renew(slot.ownObject);
    Body& body = *slot.own;
    body.object = slot.ownObject.get();
    body.kind = slot.trigger ? Body::Kind::Trigger : Body::Kind::Static;
    body.rigidbody = slot.rigidbody;
    body.slots.assign(1, &slot);
    slot.body = &body;
    btCollisionObject& object = *slot.ownObject;
    object.setUserPointer(&body);
    int flags = slot.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= slot.rigidbody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);
    // Bullet's per-step box update skips sleeping objects. Static ones therefore start asleep,
    // while a rigidbody's trigger is kept awake so that its box follows the body.
    object.forceActivationState(slot.rigidbody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // A collider attached anew may still have its earlier shape. One without a shape stays out of
    // the world, since Readd refuses it, until BuildShape supplies one.
    if (slot.shape.shape) object.setCollisionShape(slot.shape.shape.get());
}

void PhysicsSystem::PlaceOwnBody(ColliderSlot& slot) {
    Body& body = *slot.own;
    btTransform pose;
    if (slot.rigidbody) {
        // Follows the Bullet body's pose, not the transform's: a body at x = 10 with a local
        // offset of 3 puts the trigger at 13 when neither is rotated.
        pose = slot.rigidbody->body->getWorldTransform() * slot.local;
    } else {
        btTransform center(btQuaternion::getIdentity(), ToBullet(slot.raw->Center() * slot.scale));
        pose = PoseOf(*slot.transform) * center;
    }
    if (!slot.rigidbody && !slot.trigger) StaticsChanged();
    // Runs before the new pose is set, so it wakes what touched the object at its old place.
    if (body.inWorld && !slot.rigidbody) WakeAround(body);
    body.object->setWorldTransform(pose);
    // A moved static object gets fresh pairs: sleeping neighbours would keep stale contacts.
    if (!slot.rigidbody || !body.inWorld) Readd(*world, body);
}

// Also serves as the first add: a body not yet in the world skips the removal. Without a shape
// nothing happens and `inWorld` keeps its value.
void Readd(btDiscreteDynamicsWorld& world, Body& body) {
    if (!body.object->getCollisionShape()) return;
    if (body.inWorld) {
        if (auto* rigid = btRigidBody::upcast(body.object)) {
            world.removeRigidBody(rigid);
        } else {
            world.removeCollisionObject(body.object);
        }
    }
    if (auto* rigid = btRigidBody::upcast(body.object)) {
        world.addRigidBody(rigid);
        // Adding a dynamic body gives it the world's gravity, so it can be zeroed only afterwards,
        // and on each re-add.
        if (body.rigidbody && !body.rigidbody->useGravity) rigid->setGravity(btVector3(0, 0, 0));
    } else {
        world.addCollisionObject(body.object);
    }
    body.inWorld = true;
}

// Other objects hold their ignore lists as raw pointers. Departing objects are kept as spares and
// used again, so an entry left behind would apply to the next collider given the same object.
void PhysicsSystem::ForgetIgnoresOf(const btCollisionObject& object) {
    // A scene going away takes its objects with it.
    if (unloading) return;
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        if (!objects[i]->checkCollideWith(&object)) objects[i]->setIgnoreCollisionCheck(&object, false);
    }
}

void PhysicsSystem::WakeAround(const Body& body) {
    if (!body.inWorld) return;
    btVector3 min, max;
    body.object->getCollisionShape()->getAabb(body.object->getWorldTransform(), min, max);
    WakeCallback wake;
    // The margin catches bodies that rest close by without overlapping: a box whose top is at 1.00
    // reaches 1.05 and so wakes one whose underside is at 1.02.
    broadphase->aabbTest(min - btVector3(0.05f, 0.05f, 0.05f), max + btVector3(0.05f, 0.05f, 0.05f), wake);
}

// Appends to `boxes` without clearing it; triggers and colliders of rigidbodies are left out. The
// boxes are aligned to the world's axes, so a box 2 wide and 2 deep, turned 45 degrees about its
// upright axis, reports about 2.83 both ways.
void PhysicsSystem::GatherStaticBoxes(std::vector<StaticBox>& boxes) {
    Sync(false);
    for (const auto& slot : slots) {
        if (!slot->own || slot->own->kind != Body::Kind::Static || !slot->own->inWorld) continue;
        btVector3 min, max;
        slot->ownObject->getCollisionShape()->getAabb(slot->ownObject->getWorldTransform(), min, max);
        boxes.push_back({Bounds::FromMinMax(FromBullet(min), FromBullet(max)), slot->layer});
    }
}

void PhysicsSystem::RefreshFilters() {
    // No real layer is -1, so the SyncSlot pass that follows in the same Sync sees a change and
    // applies the new masks.
    for (auto& slot : slots) slot->layer = -1;
}

// The step.

void PhysicsSystem::FixedStep() {
    FrameProfile::Scope profile(FramePhase::Physics);
    unloading = false;
    Sync(true);
    for (auto& entry : rigidbodies) {
        entry->preStepVelocity = entry->body->getLinearVelocity();
        // Taken after Sync and before the step: this is the pose BeforeUpdate blends from, and
        // WriteBack's `latest` the one it blends to.
        entry->previous = entry->body->getWorldTransform();
    }
    auto begin = std::chrono::steady_clock::now();
    // With zero substeps Bullet advances by exactly the time given, in one step, instead of saving
    // it up for its own fixed step: 0.02 seconds means one step of 0.02.
    world->stepSimulation(Time::fixedDeltaTime, 0);
    bulletStepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    BalanceBroadphase();
    WriteBack();
    CollectPairs();
    DispatchPairs();
}

void PhysicsSystem::BalanceBroadphase() {
    // Bullet adds proxies to its two trees (moving and still ones) one at a time, and a level's
    // colliders arriving in a row make a deep, list-like tree that every ray walks down. A tree
    // that has grown by a quarter since it was last rebuilt is rebuilt top-down.
    auto& trees = static_cast<btDbvtBroadphase&>(*broadphase).m_sets;
    for (int k = 0; k < 2; ++k) {
        btDbvt& tree = trees[k];
        int& balanced = balancedLeaves[k];
        // With 100 leaves at the last rebuild, the next comes above 100 + 25 + 8 = 133. The
        // constant 8 keeps small trees from being rebuilt at nearly every addition: from 0, the
        // ninth leaf triggers it.
        if (tree.m_leaves <= balanced + balanced / 4 + 8) {
            // A shrinking tree lowers its mark, so later growth is measured from the smaller size:
            // down from 100 to 40, it is rebuilt above 58.
            balanced = std::min(balanced, tree.m_leaves);
            continue;
        }
        tree.optimizeTopDown();
        balanced = tree.m_leaves;
    }
}

void PhysicsSystem::WriteBack() {
    for (auto& entry : rigidbodies) {
        btRigidBody& body = *entry->body;
        entry->latest = body.getWorldTransform();
        // A kinematic body is written back only after being given a move target, which is used up
        // here; a dynamic one only while awake. `latest` is still recorded for the ones skipped,
        // as BeforeUpdate relies on it.
        bool kinematicMove = entry->isKinematic && entry->hasMoveTarget;
        if (!kinematicMove && (entry->isKinematic || !body.isActive())) continue;
        entry->hasMoveTarget = false;
        entry->WritePose(entry->latest);
    }
}

void PhysicsSystem::BeforeUpdate() {
    float fixed = Time::fixedDeltaTime;
    if (!(fixed > 0)) return;
    // How far the current time lies past the last step. With a step of 0.02, fixedTime 1.00 and
    // time 1.015 this is 0.75, so a body that went from x = 2 to x = 4 shows at 3.5.
    float alpha = std::clamp(static_cast<float>((Time::time - Time::fixedTime) / fixed), 0.0f, 1.0f);
    for (auto& entry : rigidbodies) {
        if (entry->isKinematic || entry->raw->interpolation != RigidbodyInterpolation::Interpolate) continue;
        // A body moved by hand since the step shows where it was put.
        if (entry->transform->ChangeStamp() != entry->stamp) continue;
        // A sleeping body is skipped only once its last two poses agree; one that has just dozed
        // off still finishes its last stretch.
        if (!entry->body->isActive() && SamePose(entry->previous, entry->latest)) continue;
        btTransform pose(entry->previous.getRotation().slerp(entry->latest.getRotation(), alpha),
                         entry->previous.getOrigin().lerp(entry->latest.getOrigin(), alpha));
        entry->WritePose(pose);
    }
}

// Filters.

bool PhysicsSystem::BodiesMeet(const Body& a, const Body& b) const {
    // Keeps a rigidbody from meeting its own triggers. The null test matters, as two static
    // colliders both have no rigidbody and would compare equal.
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    if (!(a.meets & b.layers) || !(b.meets & a.layers)) return false;
    bool triggers = a.kind == Body::Kind::Trigger || b.kind == Body::Kind::Trigger;
    if (triggers) {
        // A trigger pair needs a rigidbody on at least one side; a solid pair, below, needs a
        // dynamic body, so kinematic and static ones pass through each other.
        if (!a.rigidbody && !b.rigidbody) return false;
    } else if (a.kind != Body::Kind::Dynamic && b.kind != Body::Kind::Dynamic) {
        return false;
    }
    // Ignored pairs are settled here only between bodies of one collider each. If a body holds
    // colliders 1 and 2 and only 1 ignores 3, refusing the whole pair would lose 2 against 3, so
    // SlotsMeet decides such cases child by child.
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
    // Pairs are kept by instance id, so a collider can be ignored before it is registered.
    // Repeating a setting changes nothing and returns before the costly re-adding.
    bool changed = ignore ? ignored.insert(key).second : ignored.erase(key) > 0;
    if (!changed) return;
    // Fresh pairs for both bodies, so no stale contact outlives the change.
    for (Collider* collider : {&a, &b}) {
        // A collider outside the world needs no more: its pairs form later, with the set already
        // changed.
        if (collider->slot && collider->slot->body && collider->slot->body->inWorld) {
            WakeAround(*collider->slot->body);
            Readd(*world, *collider->slot->body);
        }
    }
}

bool PhysicsSystem::IsIgnored(const Collider& a, const Collider& b) const {
    return ignored.contains(KeyOf(a.GetInstanceID(), b.GetInstanceID()));
}

void PhysicsSystem::SetGravity(const Vector3& gravity) {
    world->setGravity(ToBullet(gravity));
    for (auto& entry : rigidbodies) {
        // Comes after the world's own setGravity, which overwrites the gravity of the bodies it
        // reaches.
        if (!entry->useGravity) entry->body->setGravity(btVector3(0, 0, 0));
        entry->body->activate(true);
    }
}

}  // namespace hh
