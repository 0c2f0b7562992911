#include "platform/physics/Rigidbody.h"

#include <array>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsSystem.h"

namespace hh {

using bullet::FromBullet;
using bullet::ToBullet;

namespace {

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

const RigidbodyConstraints* ConstraintNamed(const Json& value) {
    if (!value.is_string()) return nullptr;
    for (const auto& [name, flags] : constraintNames) {
        if (value.get_ref<const std::string&>() == name) return &flags;
    }
    return nullptr;
}

}  // namespace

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
    if (value.is_number_unsigned() && (value.get<uint64_t>() & ~uint64_t(FreezeAll)) == 0) {
        out = static_cast<RigidbodyConstraints>(value.get<uint64_t>());
        return;
    }
    if (const RigidbodyConstraints* named = ConstraintNamed(value)) {
        out = *named;
        return;
    }
    if (!value.is_array()) return detail::Mismatch<RigidbodyConstraints>(value, reader, path);
    RigidbodyConstraints read = RigidbodyConstraintsNone;
    for (size_t i = 0; i < value.size(); ++i) {
        const RigidbodyConstraints* named = ConstraintNamed(value[i]);
        if (!named) return detail::Mismatch<RigidbodyConstraints>(value, reader, path);
        read = read | *named;
    }
    out = read;
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("interpolation", &Rigidbody::interpolation);
}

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
        velocity = value;
        return;
    }
    // Frozen axes keep no velocity.
    entry->body->setLinearVelocity(ToBullet(value) * entry->body->getLinearFactor());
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

Vector3 Rigidbody::Position() const {
    return entry ? FromBullet(entry->body->getWorldTransform().getOrigin()) : transform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return entry ? FromBullet(entry->body->getWorldTransform().getRotation()) : transform().Rotation();
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (entry && entry->isKinematic) {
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

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Movable(entry)) return;
    btRigidBody& body = *entry->body;
    btVector3 f = ToBullet(force);
    float mass = body.getMass();
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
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
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= body.getMass();
    btVector3 offset = ToBullet(position) - body.getCenterOfMassPosition();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        body.applyForce(f, offset);
    } else {
        body.applyImpulse(f, offset);
    }
    body.activate(true);
}

bool Rigidbody::IsSleeping() const {
    return entry && entry->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!Movable(entry)) return;
    entry->body->setLinearVelocity(btVector3(0, 0, 0));
    entry->body->setAngularVelocity(btVector3(0, 0, 0));
    entry->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (entry) entry->body->activate(true);
}

}  // namespace hh
