/*
 * Holds the rigid body component and the Bullet body behind it. While `entry` is set, the
 * component reads and changes the Bullet body directly; without it, velocities wait in the
 * component's own fields and poses come from the transform. Plain field changes are found by
 * RigidbodyEntry::Sync, which compares them with the values last applied and rebuilds shape, kind,
 * damping and constraints in that order, then carries transform moves over. WritePose goes the
 * other way, from body to transform, and refreshes the change stamps so that Sync does not take
 * its writes for outside moves.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsSystem.h"

namespace hh {

using bullet::FromBullet;
using bullet::ToBullet;

namespace {

// Looks at the kind last applied to the body, not at the component's field, so a change of
// `isKinematic` counts only after the next Sync.
bool Movable(const RigidbodyEntry* entry) {
    return entry && !entry->isKinematic;
}

constexpr std::array<std::pair<const char*, RigidbodyConstraints>, 10> constraintNames{{
    {"None", RigidbodyConstraintsNone},
    {"FreezePositionX", FreezePositionX},
    {"FreezePositionY", FreezePositionY},
    {"FreezePositionZ", FreezePositionZ},
    {"FreezeRotationX", FreezeRotationX},
    {"FreezeRotationY", FreezeRotationY},
    {"FreezeRotationZ", FreezeRotationZ},
    {"FreezePosition", FreezePosition},
    {"FreezeRotation", FreezeRotation},
    {"FreezeAll", FreezeAll},
}};

// Null for a value that is no string or no known name. The result points into the static table, so
// it outlives the call.
const RigidbodyConstraints* ConstraintNamed(const Json& value) {
    if (!value.is_string()) return nullptr;
    for (const auto& [name, flags] : constraintNames) {
        if (value.get_ref<const std::string&>() == name) return &flags;
    }
    return nullptr;
}

}  // namespace

// Built from the same table the reader searches, so the message lists exactly the accepted names.
std::string FieldCodec<RigidbodyConstraints>::Expected() {
    std::string names;
    for (const auto& [name, flags] : constraintNames) {
        names += names.empty() ? "" : ", ";
        names += name;
    }
    return "a list of " + names + " (or the flags as a number)";
}

void FieldCodec<RigidbodyConstraints>::Read(RigidbodyConstraints& out, const Json& value, FieldReader& reader,
                                            const std::string& path) {
    // Accepts a number only when it has no bit outside FreezeAll; a negative or fractional one is
    // not unsigned and ends as a mismatch below.
    if (value.is_number_unsigned() && (value.get<uint64_t>() & ~uint64_t(FreezeAll)) == 0) {
        out = static_cast<RigidbodyConstraints>(value.get<uint64_t>());
        return;
    }
    if (const RigidbodyConstraints* named = ConstraintNamed(value)) {
        out = *named;
        return;
    }
    if (!value.is_array()) return detail::Mismatch<RigidbodyConstraints>(value, reader, path);
    // Collected apart from `out`, so an unknown name halfway through the list leaves `out` as it
    // was. An empty list reads as no constraints.
    RigidbodyConstraints read = RigidbodyConstraintsNone;
    for (size_t i = 0; i < value.size(); ++i) {
        const RigidbodyConstraints* named = ConstraintNamed(value[i]);
        if (!named) return detail::Mismatch<RigidbodyConstraints>(value, reader, path);
        read = read | *named;
    }
    out = read;
}

Rigidbody::~Rigidbody() = default;

// These fields need no setters: apart from `interpolation`, Sync compares each of them with what
// the body last got.
void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("interpolation", &Rigidbody::interpolation);
}

// Without a running physics system there is nothing to join or leave, and both calls do nothing.
void Rigidbody::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Register(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Unregister(*this);
}

Vector3 Rigidbody::Velocity() const {
    return entry ? FromBullet(entry->body->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (!entry) {
        // Kept with any frozen axes still in it; the entry's constructor hands it to the body, and
        // Sync removes those axes when it applies the constraints.
        velocity = value;
        return;
    }
    // Frozen axes keep no velocity.
    entry->body->setLinearVelocity(ToBullet(value) * entry->body->getLinearFactor());
    // Setting zero does not wake the body, so stopping a sleeping one leaves it asleep.
    if (value != Vector3(0)) entry->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return entry ? FromBullet(entry->body->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (!entry) {
        angularVelocity = value;
        return;
    }
    entry->body->setAngularVelocity(ToBullet(value) * entry->body->getAngularFactor());
    if (value != Vector3(0)) entry->body->activate(true);
}

// The pose of the last step or Sync, which can differ from the transform while that is
// interpolated or has just been moved.
Vector3 Rigidbody::Position() const {
    return entry ? FromBullet(entry->body->getWorldTransform().getOrigin()) : transform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return entry ? FromBullet(entry->body->getWorldTransform().getRotation()) : transform().Rotation();
}

// A registered kinematic body only notes the target, which Sync gives to its motion state so that
// Bullet derives a pushing velocity from the move. Any other body has its transform set, which
// Sync treats as a jump.
void Rigidbody::MovePosition(const Vector3& position) {
    if (entry && entry->isKinematic) {
        // The first move starts from the body's present pose, so moving only the position keeps
        // the rotation. A MoveRotation that follows changes the same target.
        if (!entry->hasMoveTarget) entry->moveTarget = entry->body->getWorldTransform();
        entry->hasMoveTarget = true;
        entry->moveTarget.setOrigin(ToBullet(position));
        return;
    }
    transform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (entry && entry->isKinematic) {
        if (!entry->hasMoveTarget) entry->moveTarget = entry->body->getWorldTransform();
        entry->hasMoveTarget = true;
        entry->moveTarget.setRotation(ToBullet(rotation));
        return;
    }
    transform().SetRotation(rotation);
}

// Force and Acceleration add to what Bullet integrates over the step; Impulse and VelocityChange
// alter the velocity at once. Does nothing for an unregistered or kinematic body.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Movable(entry)) return;
    btRigidBody& body = *entry->body;
    btVector3 f = ToBullet(force);
    float mass = body.getMass();
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        // Bullet divides by mass, so multiplying first cancels it: at mass 4, an acceleration of 2
        // is applied as a force of 8.
        case ForceMode::Acceleration:
            body.applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        // At mass 4, a change of 3 becomes an impulse of 12, which Bullet turns back into 3.
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(f * mass);
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Movable(entry)) return;
    btRigidBody& body = *entry->body;
    btVector3 t = ToBullet(torque);
    // The world-space inertia plays the part mass has in AddForce: multiplying by it cancels the
    // inverse inertia Bullet applies, so two of the modes turn bodies alike whatever their mass
    // and shape.
    btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body.applyTorque(inertia * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.applyTorqueImpulse(inertia * t);
            break;
    }
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Movable(entry)) return;
    btRigidBody& body = *entry->body;
    btVector3 f = ToBullet(force);
    // Only mass is cancelled here, not inertia, so the spin from an off-centre push still depends
    // on the body's shape in these modes too.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= body.getMass();
    // Bullet wants the point relative to the centre of mass, in world axes. An offset of (0, 1, 0)
    // with a force of (1, 0, 0) gives a torque of (0, 0, -1).
    btVector3 offset = ToBullet(position) - body.getCenterOfMassPosition();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        body.applyForce(f, offset);
    } else {
        body.applyImpulse(f, offset);
    }
    body.activate(true);
}

// False for a kinematic body, which ApplyKind keeps from deactivating, and for an unregistered
// one.
bool Rigidbody::IsSleeping() const {
    return entry && entry->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!Movable(entry)) return;
    // Cleared first, or the body would go on with its old speed when something wakes it.
    entry->body->setLinearVelocity(btVector3(0, 0, 0));
    entry->body->setAngularVelocity(btVector3(0, 0, 0));
    entry->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (entry) entry->body->activate(true);
}

// The Bullet side of a rigid body.

namespace {

// Per-second drag as Bullet's damping, which scales velocity by (1 - damping) each second.
float Damping(float drag) {
    // Bullet scales velocity by (1 - damping)^dt in a step, so this power makes each step divide
    // it by 1 + dt * drag. With dt 0.02 and drag 5 that is 1.1 per step, from a damping of about
    // 0.9915. The fallback step avoids dividing by zero, and negative drag counts as none.
    float dt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
    return std::clamp(1.0f - std::pow(1.0f + dt * std::max(drag, 0.0f), -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

RigidbodyEntry::RigidbodyEntry(Rigidbody& rigidbody, RigidbodyParts parts)
    : raw(&rigidbody),
      transform(&rigidbody.transform()),
      motion(std::move(parts.motion)),
      emptyShape(std::move(parts.emptyShape)),
      body(std::move(parts.body)),
      triggers(std::move(parts.triggers)),
      stamp(rigidbody.transform().ChangeStamp()) {
    // The motion state comes before the body, which takes its starting pose from it. Parts of an
    // earlier entry are reused where given.
    Renew(motion, PoseOf(rigidbody.transform()));
    if (!emptyShape) emptyShape = std::make_unique<btEmptyShape>();
    // Mass 1 and the empty shape only start the body off; RebuildShape and ApplyKind put in the
    // real ones.
    btRigidBody::btRigidBodyConstructionInfo construction(1, motion.get(), emptyShape.get());
    Renew(body, construction);
    // Bullet's object points into this entry, so the entry must stay at one address while the body
    // is in use.
    body->setUserPointer(&info);
    body->setLinearVelocity(ToBullet(rigidbody.velocity));
    body->setAngularVelocity(ToBullet(rigidbody.angularVelocity));
    info.object = body.get();
    info.rigidbody = this;
    info.kind = Body::Kind::Dynamic;
    info.compound = std::move(parts.compound);
    info.slots = std::move(parts.slots);
    // Reused lists may still name an earlier body's colliders; clearing drops those but keeps the
    // capacity.
    info.slots.clear();
    triggers.clear();
    // Room for the colliders of an item or two picked up and carried under this body.
    info.slots.reserve(8);
    triggers.reserve(4);
}

// Leaves the entry without its body, so it must not be synced afterwards. Nothing here removes the
// body from the world; that has to be done before.
RigidbodyParts RigidbodyEntry::TakeParts() {
    return {std::move(motion),        std::move(emptyShape), std::move(body),
            std::move(info.compound), std::move(info.slots), std::move(triggers)};
}

void RigidbodyEntry::RebuildShape(btDiscreteDynamicsWorld& world) {
    shapeDirty = false;
    info.layers = 0;
    info.meets = 0;
    for (ColliderSlot* slot : info.slots) {
        // A negative layer means it has not been looked up yet.
        if (slot->layer < 0) slot->layer = slot->raw->gameObject().layer;
        // The masks are unions over all solid colliders: layers 3 and 5 give 8 | 32 = 40. The `&
        // 31` keeps the shift within the 32 bits.
        info.layers |= 1u << (slot->layer & 31);
        info.meets |= Physics::CollisionMask(slot->layer);
    }
    // Out of the world before its compound is built again in place: no pair holds the old one.
    if (info.inWorld) {
        world.removeRigidBody(body.get());
        info.inWorld = false;
    }
    btCollisionShape* shape = emptyShape.get();
    // A lone collider at the body's own pose serves as the shape itself, without a compound around
    // it. With no solid collider the empty shape stays.
    bool direct = info.slots.size() == 1 && info.slots[0]->shape.shape &&
                  SamePose(info.slots[0]->local, btTransform::getIdentity());
    if (direct) {
        shape = info.slots[0]->shape.shape.get();
    } else if (!info.slots.empty()) {
        Renew(info.compound, true, static_cast<int>(info.slots.size()));
        for (ColliderSlot* slot : info.slots) {
            // Slots without a shape are passed over, so a child's index in the compound need not
            // equal its slot's index.
            if (slot->shape.shape) info.compound->addChildShape(slot->local, slot->shape.shape.get());
        }
        shape = info.compound.get();
    }
    // The body has a single friction and restitution, taken from the first collider; the others'
    // values have no effect here.
    if (!info.slots.empty()) {
        info.object->setFriction(info.slots[0]->raw->friction);
        info.object->setRestitution(info.slots[0]->raw->bounciness);
    }
    // The shape must be in place before ApplyKind, which computes inertia from it and returns the
    // body to the world.
    body->setCollisionShape(shape);
    kindApplied = false;
    ApplyKind(world);
}

void RigidbodyEntry::ApplyKind(btDiscreteDynamicsWorld& world) {
    // Bullet sorts a body by kind and gives it gravity when it is added, so it leaves the world
    // before either changes.
    if (info.inWorld) {
        world.removeRigidBody(body.get());
        info.inWorld = false;
    }
    isKinematic = raw->isKinematic;
    mass = raw->mass;
    useGravity = raw->useGravity;
    kindApplied = true;
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic) {
        info.kind = Body::Kind::Kinematic;
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
        // Bullet skips sleeping kinematic bodies when it reads motion states, so this one must
        // stay active.
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        info.kind = Body::Kind::Dynamic;
        body->setCollisionFlags(flags);
        // Bullet treats mass 0 as immovable, so a field of 0 or less becomes 0.0001 to keep the
        // body dynamic.
        float heft = std::max(mass, 1e-4f);
        // The inertia of a solid unit cube, 1 per axis at mass 6, for a body without colliders:
        // btEmptyShape cannot compute one.
        btVector3 inertia(heft / 6, heft / 6, heft / 6);
        if (body->getCollisionShape() != emptyShape.get())
            body->getCollisionShape()->calculateLocalInertia(heft, inertia);
        body->setMassProps(heft, inertia);
        // Forced, because a plain state change does not lift the DISABLE_DEACTIVATION a kinematic
        // spell leaves behind.
        body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    body->updateInertiaTensor();
    // Set before the body is added again, since adding gives it the world's gravity unless this
    // flag is there. Gravity from an earlier time in the world is cleared at the end.
    body->setFlags(useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    // Marks the constraints as not applied, so Sync, which checks them after this, sets the
    // factors again.
    constraints = ~0u;
    Readd(world, info);
    if (!useGravity) body->setGravity(btVector3(0, 0, 0));
}

void RigidbodyEntry::Sync(btDiscreteDynamicsWorld& world) {
    const Rigidbody& rigidbody = *raw;
    if (shapeDirty) RebuildShape(world);
    // RebuildShape ends in ApplyKind and leaves these values matching, so the work is not done
    // twice.
    if (!kindApplied || rigidbody.isKinematic != isKinematic || rigidbody.mass != mass ||
        rigidbody.useGravity != useGravity)
        ApplyKind(world);
    if (rigidbody.drag != drag || rigidbody.angularDrag != angularDrag) {
        drag = rigidbody.drag;
        angularDrag = rigidbody.angularDrag;
        body->setDamping(Damping(drag), Damping(angularDrag));
    }
    if (rigidbody.constraints != constraints) {
        constraints = rigidbody.constraints;
        // A frozen axis gets factor 0: FreezePositionY gives (1, 0, 1), which turns a velocity of
        // (2, 3, 4) into (2, 0, 4) below.
        auto free = [&](uint32_t flag) { return (constraints & flag) ? 0.0f : 1.0f; };
        body->setLinearFactor(btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
        body->setAngularFactor(
            btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
        body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
        body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    }
    uint64_t now = transform->ChangeStamp();
    bool moved = now != stamp;
    stamp = now;
    if (isKinematic) {
        // Bullet moves a kinematic body to its motion state's pose during the step and takes the
        // velocity it pushes with from the move.
        if (hasMoveTarget) {
            // A noted target wins over a transform change found in the same call.
            motion->setWorldTransform(moveTarget);
        } else if (moved) {
            motion->setWorldTransform(PoseOf(*transform));
        }
    } else if (moved) {
        btTransform pose = PoseOf(*transform);
        body->setWorldTransform(pose);
        // Moved together with the world pose, so that Bullet does not interpolate across the jump.
        // The velocity is left as it was.
        body->setInterpolationWorldTransform(pose);
        motion->setWorldTransform(pose);
        body->activate(true);
        // A query before the next step finds the body where it now stands.
        if (body->getBroadphaseHandle()) world.updateSingleAabb(body.get());
    }
    // Attached triggers follow the body.
    btTransform pose = isKinematic ? btTransform() : body->getWorldTransform();
    // A kinematic body reaches its new pose only during the step, so triggers are placed from the
    // motion state, which already holds it.
    if (isKinematic) motion->getWorldTransform(pose);
    for (ColliderSlot* slot : triggers) {
        if (slot->own) slot->own->object->setWorldTransform(pose * slot->local);
    }
}

void RigidbodyEntry::WritePose(const btTransform& pose) {
    transform->SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    // Read after the write. With the old stamp, the next Sync would see a move, set the pose again
    // and wake the body, so it could not stay asleep.
    stamp = transform->ChangeStamp();
    // Colliders under the body moved along with it, so their stamps are brought up to date for the
    // same reason.
    for (ColliderSlot* slot : info.slots) slot->stamp = slot->transform->ChangeStamp();
    for (ColliderSlot* slot : triggers) slot->stamp = slot->transform->ChangeStamp();
}

}  // namespace hh
