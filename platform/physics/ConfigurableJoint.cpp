/*
 * Keeps a Bullet six-axis spring constraint in step with the fields of a ConfigurableJoint.
 * Enabling and disabling the component register it with the PhysicsSystem; JointEntry then does
 * the Bullet work. Its Sync copies the fields into a JointSettings snapshot, compares that with
 * the one last built, and on a difference destroys the constraint and builds a new one from the
 * bodies' current poses.
 */
#include "platform/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace hh {

using bullet::ToBullet;

ConfigurableJoint::~ConfigurableJoint() = default;

void ConfigurableJoint::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Register(*this);
}

void ConfigurableJoint::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Unregister(*this);
}

void JointDrive::Describe(RecordBuilder<JointDrive>& record) {
    record.Field("positionSpring", &JointDrive::positionSpring)
        .Field("positionDamper", &JointDrive::positionDamper)
        .Field("maximumForce", &JointDrive::maximumForce);
}

void ConfigurableJoint::Describe(TypeBuilder<ConfigurableJoint>& type) {
    using J = ConfigurableJoint;
    type.Field("connectedBody", &J::connectedBody)
        .Field("anchor", &J::anchor)
        .Field("axis", &J::axis)
        .Field("secondaryAxis", &J::secondaryAxis)
        .Field("xMotion", &J::xMotion)
        .Field("yMotion", &J::yMotion)
        .Field("zMotion", &J::zMotion)
        .Field("angularXMotion", &J::angularXMotion)
        .Field("angularYMotion", &J::angularYMotion)
        .Field("angularZMotion", &J::angularZMotion)
        .Field("linearLimit", &J::linearLimit)
        .Field("lowAngularXLimit", &J::lowAngularXLimit)
        .Field("highAngularXLimit", &J::highAngularXLimit)
        .Field("angularYLimit", &J::angularYLimit)
        .Field("angularZLimit", &J::angularZLimit)
        .Field("xDrive", &J::xDrive)
        .Field("yDrive", &J::yDrive)
        .Field("zDrive", &J::zDrive)
        .Field("angularXDrive", &J::angularXDrive)
        .Field("angularYZDrive", &J::angularYZDrive)
        .Field("targetPosition", &J::targetPosition)
        .Field("targetAngles", &J::targetAngles);
}

// The Bullet side of a joint.

namespace {

// Copies the joint's fields into one comparable value, so Sync can detect an edit to any copied
// field without the component reporting it.
JointSettings SettingsOf(const ConfigurableJoint& joint) {
    JointSettings s;
    s.connected = joint.connectedBody.Get();
    s.anchor = joint.anchor;
    s.axis = joint.axis;
    s.secondaryAxis = joint.secondaryAxis;
    // The order matches Bullet's axis indices: 0 to 2 linear X, Y, Z, then 3 to 5 angular X, Y, Z.
    ConfigurableJointMotion motions[6] = {joint.xMotion,        joint.yMotion,        joint.zMotion,
                                          joint.angularXMotion, joint.angularYMotion, joint.angularZMotion};
    std::copy(std::begin(motions), std::end(motions), s.motions);
    s.linearLimit = joint.linearLimit;
    s.lowX = joint.lowAngularXLimit;
    s.highX = joint.highAngularXLimit;
    s.limitY = joint.angularYLimit;
    s.limitZ = joint.angularZLimit;
    // Five drives serve six axes: index 4 is shared by angular Y and Z.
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
    // If `axis` yields no direction, X falls back to Right so the basis stays valid.
    if (glm::length(x) < 1e-6f) x = math::Right;
    Vector3 y = math::ProjectOnPlane(s.secondaryAxis, x);
    // `secondaryAxis` parallel to X leaves nothing after projection. Up replaces it unless X is
    // itself nearly vertical, where Forward is used. For `axis` (0, 1, 0) with the default
    // `secondaryAxis`, x.y is 1, so Y becomes Forward.
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? math::Up : math::Forward;
    y = math::Normalized(math::ProjectOnPlane(y, x));
    Vector3 z = glm::cross(x, y);
    // btMatrix3x3 takes its elements row by row, so this order puts the three axes in the columns.
    // The anchor is scaled by hand because a btTransform carries no scale.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(basis, ToBullet(s.anchor * scale));
}

// Sets one axis's limits first, then its spring. A locked axis returns early and gets no drive; a
// limited or free one gets a drive if either its spring or its damper is positive.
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
            // Bullet treats a lower limit above the upper one as an unlimited axis.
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

// Brings the constraint up to date with the component and both bodies. Cheap when nothing changed,
// so it can be called repeatedly.
void JointEntry::Sync(btDiscreteDynamicsWorld& world) {
    JointSettings now = SettingsOf(*raw);
    auto* own = raw->GetComponent<Rigidbody>();
    RigidbodyEntry* ownEntry = own ? own->entry : nullptr;
    RigidbodyEntry* connectedEntry = now.connected ? now.connected->entry : nullptr;
    // The entries are compared as well as the settings, since a Rigidbody can gain or lose its
    // entry while the joint's fields stay the same.
    if (built && now == settings && ownEntry == a && connectedEntry == b) return;
    // This must come before the assignments below, because it resets `a`, `b` and `built`.
    DestroyConstraint(world);
    settings = now;
    a = ownEntry;
    b = connectedEntry;
    // Set even when no constraint follows, so a joint lacking a second body is not rebuilt on each
    // call.
    built = true;
    if (!a || !b || a == b) return;

    btTransform frameA = JointFrame(settings, glm::abs(own->transform().LossyScale()));
    // Expresses the same world pose in the connected body's frame, so the joint starts with no
    // offset. With unrotated bodies at x = 1 and x = 3 and a zero anchor, frameB's origin lies at
    // x = -2.
    btTransform frameB = b->body->getWorldTransform().inverse() * a->body->getWorldTransform() * frameA;
    constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA, frameB);
    auto& c = *constraint;
    float lin = settings.linearLimit;
    const auto* m = settings.motions;
    ApplyAxis(c, 0, m[0], -lin, lin, settings.drives[0], settings.targetPosition.x);
    ApplyAxis(c, 1, m[1], -lin, lin, settings.drives[1], settings.targetPosition.y);
    ApplyAxis(c, 2, m[2], -lin, lin, settings.drives[2], settings.targetPosition.z);
    // Angles are stored in degrees but Bullet expects radians: a limit of 90 becomes about 1.571.
    const float r = math::Deg2Rad;
    ApplyAxis(c, 3, m[3], settings.lowX * r, settings.highX * r, settings.drives[3],
              settings.targetAngles.x * r);
    ApplyAxis(c, 4, m[4], -settings.limitY * r, settings.limitY * r, settings.drives[4],
              settings.targetAngles.y * r);
    ApplyAxis(c, 5, m[5], -settings.limitZ * r, settings.limitZ * r, settings.drives[4],
              settings.targetAngles.z * r);
    // `true` turns off collisions between the two joined bodies.
    world.addConstraint(&c, true);
    // A sleeping body would not react to the new constraint until something else woke it.
    a->body->activate(true);
    b->body->activate(true);
}

// Also prepares for a rebuild: clearing `built` makes the next Sync start over. While a constraint
// exists, `a` must still point to a live entry, as it is dereferenced here.
void JointEntry::DestroyConstraint(btDiscreteDynamicsWorld& world) {
    if (constraint) {
        // The world holds a plain pointer, so the constraint has to leave it before being freed.
        world.removeConstraint(constraint.get());
        if (a) a->body->activate(true);
        constraint.reset();
    }
    built = false;
    a = b = nullptr;
}

}  // namespace hh
