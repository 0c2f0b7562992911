/*
 * Makes a set of jointed rigid bodies chase an animated skeleton and writes their pose back onto
 * its bones. ReadTargets captures the animated pose, building the bodies on first use, and then
 * maps the bodies onto the bones. StepMuscles carries the captured pose forward, drives each body
 * toward it and steps the puppet's own world; before a first capture it does nothing. RestoreBones
 * must run before the next animation update, so that a mapped pose is not captured as if it were
 * animation. Bodies, muscles and MuscleBones share one index.
 */
#include "platform/rig/Puppet.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/rig/HumanoidRig.h"
#include "platform/rig/PuppetWorld.h"
#include "platform/rig/RigSystem.h"

namespace hh {
namespace {

constexpr float Gravity = 9.81f;
constexpr float MaxJointSpeed = 20;  // rad/s

// Limits how far Aim extrapolates, so a late step can't throw a fast pose far ahead: at 2 m/s the
// lead is at most 0.1 m.
constexpr float MaxLookAhead = 0.05f;  // s
// A body this far from its target has been left behind by a teleport or blown up: start over.
constexpr float MaxDrift = 5;

// Rotation as axis times angle (radians), the short way round.
Vector3 AxisAngle(Quaternion rotation) {
    // A quaternion and its negative are the same rotation, but a negative w means more than half a
    // turn: 270 degrees about Y becomes 90 degrees about -Y.
    if (rotation.w < 0) rotation = -rotation;
    float angle = glm::angle(rotation);
    // The axis has no meaning at a zero angle, so tiny rotations count as none.
    return angle > 1e-6f ? glm::axis(rotation) * angle : Vector3(0);
}

int MuscleIndexOf(HumanBone bone) {
    for (size_t i = 0; i < MuscleBones.size(); ++i) {
        if (MuscleBones[i] == bone) return static_cast<int>(i);
    }
    return -1;
}

// The nearest muscle up the skeleton (the chest has none of its own: it rides on the spine).
int ParentMuscle(HumanBone bone) {
    for (auto parent = HumanBoneParent(bone); parent; parent = HumanBoneParent(*parent)) {
        if (int index = MuscleIndexOf(*parent); index >= 0) return index;
    }
    return -1;
}

std::unique_ptr<btCollisionShape> MakeShape(const BoneShape& shape) {
    switch (shape.shape) {
        case PrimitiveType::Sphere:
            return std::make_unique<btSphereShape>(shape.size.x * 0.5f);
        case PrimitiveType::Capsule: {
            float radius = shape.size.x * 0.5f;
            // Bullet's capsule height runs between the centres of its end caps: a size of 0.1 by
            // 0.4 gives radius 0.05 and height 0.3. A capsule shorter than it is wide ends up as a
            // sphere.
            return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, shape.size.y - 2 * radius));
        }
        default:
            // Bullet boxes are given by half extents.
            return std::make_unique<btBoxShape>(PuppetWorld::ToBullet(shape.size * 0.5f));
    }
}

}  // namespace

// What the puppet keeps for one muscle. Members are destroyed in reverse order, so the joint goes
// before its rigid body and the rigid body before the shape it points to.
struct Puppet::Body {
    Ref<Transform> bone;
    // Index of the muscle this one hangs from, or -1 for a root, which has no joint. It must be
    // lower than the muscle's own index, as Build reads the parent's entry while making the child.
    int parent = -1;
    Vector3 centerOffset{0};  // centre of mass in the bone's space
    float mass = 1;
    btVector3 inertia{0, 0, 0};
    // One number in place of the three axes, where a drive should act alike about each of them.
    float meanInertia = 1;
    float chainInertia = 1;               // of this muscle and every muscle below it, about its joint
    Quaternion restRelative{1, 0, 0, 0};  // rotation relative to the parent muscle's bone at build
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rigidBody;
    std::unique_ptr<btGeneric6DofSpring2Constraint> joint;
    // The animated pose: in the puppet's space (followed as the puppet moves) and in the world.
    Vector3 targetPosition{0};
    Quaternion targetRotation{1, 0, 0, 0};
    Vector3 targetMotion{0};  // how the animated pose moves in the puppet's space, per second
    Vector3 targetSpin{0};
    // The animated pose carried forward to the time of the physics step being driven.
    Vector3 aimPosition{0};
    Quaternion aimRotation{1, 0, 0, 0};
    Vector3 targetWorldPosition{0};
    Quaternion targetWorldRotation{1, 0, 0, 0};
    Vector3 lastTargetCenter{0};
    btVector3 lastJointTarget{0, 0, 0};
    // Says whether lastTargetCenter and lastJointTarget hold values; until then the target counts
    // as standing still.
    bool hasLastTarget = false;
    // The bone's pose before mapping, kept for RestoreBones.
    Vector3 animatedLocalPosition{0};
    Quaternion animatedLocalRotation{1, 0, 0, 0};
};

void Muscle::Describe(RecordBuilder<Muscle>& type) {
    type.Field("bone", &Muscle::bone)
        .Field("pinWeight", &Muscle::pinWeight)
        .Field("muscleWeight", &Muscle::muscleWeight);
}

// Lays the entries over the existing muscles, matched by bone, so their order doesn't matter and
// the list neither grows nor shrinks. A muscle that isn't mentioned keeps its weights.
void FieldCodec<std::vector<Muscle>>::Read(std::vector<Muscle>& out, const Json& value, FieldReader& reader,
                                           const std::string& path) {
    if (!value.is_array()) return detail::Mismatch<std::vector<Muscle>>(value, reader, path);
    for (size_t i = 0; i < value.size(); ++i) {
        std::string entryPath = fmt::format("{}[{}]", path, i);
        const Json& entry = value[i];
        const Json& bone = entry.is_object() && entry.contains("bone") ? entry["bone"] : Json();
        auto muscle = out.end();
        if (auto named = bone.is_string() ? HumanBoneFromName(bone.get<std::string>()) : std::nullopt) {
            muscle = std::find_if(out.begin(), out.end(), [&](const Muscle& m) { return m.bone == *named; });
        }
        // A bad entry is reported with the accepted names and skipped; the entries after it are
        // still read.
        if (muscle == out.end()) {
            std::string names;
            for (HumanBone muscleBone : MuscleBones)
                names += fmt::format("{}{}", names.empty() ? "" : ", ", HumanBoneName(muscleBone));
            reader.Error(entryPath + ".bone", fmt::format("expected the bone of a muscle ({}), got {}", names,
                                                          DescribeJson(bone)));
            continue;
        }
        // The bone reads as itself; the weights replace the muscle's.
        FieldCodec<Muscle>::Read(*muscle, entry, reader, entryPath);
    }
}

// Copies only the weights and leaves each muscle's body pointer alone, since that points to a
// rigid body owned by the source puppet. Matching by index works because the constructor fills
// both lists in the same order.
void FieldCodec<std::vector<Muscle>>::Copy(std::vector<Muscle>& to, const std::vector<Muscle>& from,
                                           const FieldCloner&) {
    for (size_t i = 0; i < to.size() && i < from.size(); ++i) {
        to[i].pinWeight = from[i].pinWeight;
        to[i].muscleWeight = from[i].muscleWeight;
    }
}

void Puppet::Describe(TypeBuilder<Puppet>& type) {
    type.Field("mode", &Puppet::mode)
        .Field("mappingWeight", &Puppet::mappingWeight)
        .Field("pinWeight", &Puppet::pinWeight)
        .Field("muscleWeight", &Puppet::muscleWeight)
        .Field("pinStrength", &Puppet::pinStrength)
        .Field("muscleStrength", &Puppet::muscleStrength)
        .Field("muscles", &Puppet::muscles);
}

Puppet::Puppet() {
    // The list must be complete before fields are read, because reading only updates entries it
    // finds here.
    for (HumanBone bone : MuscleBones) muscles.push_back({bone});
}

Puppet::~Puppet() {
    // The world has to let go of the bodies and joints before their owners are destroyed.
    SetInWorld(false);
}

void Puppet::OnEnable() {
    // Does nothing on the first enable, as the bodies are only built by the first ReadTargets.
    SetInWorld(true);
    if (auto* system = Engine::Get().GetSystem<RigSystem>()) system->Add(*this);
}

// A disabled puppet leaves the world: its muscles neither move nor collide.
void Puppet::OnDisable() {
    SetInWorld(false);
    if (auto* system = Engine::Get().GetSystem<RigSystem>()) system->Remove(*this);
}

// Adds or removes everything at once, and repeated calls with the same value do nothing. Joints go
// in after the bodies they connect and come out before them, so the world never holds a joint
// whose bodies are absent.
void Puppet::SetInWorld(bool present) {
    if (!IsBuilt() || inWorld == present) return;
    inWorld = present;
    if (present) {
        for (auto& body : bodies) world->AddBody(*body->rigidBody, gameObject().layer);
        for (auto& body : bodies) {
            if (body->joint) world->AddJoint(*body->joint);
        }
        return;
    }
    for (auto& body : bodies) {
        if (body->joint) world->RemoveJoint(*body->joint);
    }
    for (auto& body : bodies) world->RemoveBody(*body->rigidBody);
}

// Creates the bodies and joints from the pose the bones have now, which becomes the rest pose that
// joint angles are measured from. A failure is remembered, so the error is logged once rather than
// on each later ReadTargets.
bool Puppet::Build() {
    if (buildFailed) return false;
    auto* rig = GetComponent<HumanoidRig>();
    if (!rig) rig = GetComponentInChildren<HumanoidRig>();
    if (!rig || !rig->Bone(HumanBone::Pelvis)) {
        buildFailed = true;
        Debug::LogError("Puppet on '{}': no HumanoidRig to build the muscles from", gameObject().name);
        return false;
    }
    world = std::make_unique<PuppetWorld>();
    for (size_t i = 0; i < muscles.size(); ++i) {
        auto body = std::make_unique<Body>();
        Transform& bone = *rig->Bone(muscles[i].bone);
        BoneShape solid = rig->MuscleShape(muscles[i].bone);
        body->bone = bone;
        body->parent = ParentMuscle(muscles[i].bone);
        body->centerOffset = solid.offset;
        // Bullet treats a mass of zero as an immovable body, so the mass is kept above it.
        body->mass = std::max(solid.mass, 0.1f);
        body->shape = MakeShape(solid);
        body->shape->calculateLocalInertia(body->mass, body->inertia);
        body->meanInertia = (body->inertia.x() + body->inertia.y() + body->inertia.z()) / 3;
        btRigidBody::btRigidBodyConstructionInfo info(body->mass, nullptr, body->shape.get(), body->inertia);
        // The body's origin is the muscle's centre of mass, not the bone's joint: an unrotated
        // bone at height 1 with offset (0, -0.2, 0) puts the body at 0.8. MuscleBonePosition
        // undoes this.
        info.m_startWorldTransform =
            PuppetWorld::ToBullet(bone.Position() + bone.Rotation() * solid.offset, bone.Rotation());
        info.m_linearDamping = 0.05f;
        info.m_angularDamping = 0.2f;
        body->rigidBody = std::make_unique<btRigidBody>(info);
        // Applying a force doesn't wake a sleeping Bullet body, so the drives need bodies that
        // never sleep.
        body->rigidBody->setActivationState(DISABLE_DEACTIVATION);
        world->AddBody(*body->rigidBody, gameObject().layer);
        muscles[i].body = body->rigidBody.get();
        if (body->parent >= 0) {
            Body& parent = *bodies[body->parent];
            Quaternion parentRotation = parent.bone->Rotation();
            body->restRelative = glm::inverse(parentRotation) * bone.Rotation();
            // The joint sits at the bone's origin. Expressing the same world frame in both bodies
            // makes every joint angle zero in the build pose.
            btTransform pivot = PuppetWorld::ToBullet(bone.Position(), bone.Rotation());
            btTransform inParent = parent.rigidBody->getWorldTransform().inverse() * pivot;
            btTransform inChild = body->rigidBody->getWorldTransform().inverse() * pivot;
            body->joint = std::make_unique<btGeneric6DofSpring2Constraint>(
                *parent.rigidBody, *body->rigidBody, inParent, inChild, RO_XYZ);
            // Equal lower and upper limits lock the axis, so the bones can't be pulled apart.
            body->joint->setLinearLowerLimit(btVector3(0, 0, 0));
            body->joint->setLinearUpperLimit(btVector3(0, 0, 0));
            // In radians. The Y range stays inside a quarter turn either way, because XYZ Euler
            // angles become ambiguous when the middle one reaches 90 degrees.
            body->joint->setAngularLowerLimit(btVector3(-2.6f, -1.3f, -2.6f));
            body->joint->setAngularUpperLimit(btVector3(2.6f, 1.3f, 2.6f));
            // Axes 3 to 5 are the joint's rotations; DriveJoint sets their speed and torque limit.
            for (int axis = 3; axis < 6; ++axis) body->joint->enableMotor(axis, true);
            world->AddJoint(*body->joint);
        }
        bodies.push_back(std::move(body));
    }
    // A joint spring turns everything below it, so its strength scales with that chain's inertia.
    for (size_t i = 0; i < bodies.size(); ++i) {
        Vector3 pivot = bodies[i]->bone->Position();
        float inertia = 0;
        // Parents come before their children, so everything below muscle i has a higher index. The
        // inner loop climbs from k and stops on meeting i or running past the root.
        for (size_t k = i; k < bodies.size(); ++k) {
            bool below = false;
            for (int up = static_cast<int>(k); up >= 0 && !below; up = bodies[up]->parent)
                below = up == static_cast<int>(i);
            if (!below) continue;
            Vector3 center = PuppetWorld::FromBullet(bodies[k]->rigidBody->getCenterOfMassPosition());
            float distance = glm::distance(center, pivot);
            // The parallel axis rule: 2 kg centred 0.3 m from the joint adds 0.18 on top of the
            // body's own inertia.
            inertia += bodies[k]->mass * distance * distance + bodies[k]->meanInertia;
        }
        bodies[i]->chainInertia = inertia;
    }
    // Muscles of one puppet never collide with each other.
    for (size_t i = 0; i < bodies.size(); ++i) {
        for (size_t k = i + 1; k < bodies.size(); ++k)
            bodies[i]->rigidBody->setIgnoreCollisionCheck(bodies[k]->rigidBody.get(), true);
    }
    // The bodies were just made dynamic, so a puppet set to another mode is switched by the
    // ApplyMode call that follows in ReadTargets.
    appliedMode = PuppetMode::Active;
    inWorld = true;
    // The character's own colliders (its capsule, its pickup trigger) are no obstacle to its limbs.
    for (Collider* collider : transform().Root().gameObject().GetComponentsInChildren<Collider>())
        IgnoreCollisions(*collider, true);
    return true;
}

// Switches the bodies between dynamic and kinematic when the mode has changed. While the puppet is
// out of the world the change stays pending, because appliedMode keeps its old value.
void Puppet::ApplyMode() {
    if (appliedMode == mode || !inWorld) return;
    appliedMode = mode;
    bool kinematic = mode == PuppetMode::Kinematic;
    for (auto& body : bodies) {
        btRigidBody& rigidBody = *body->rigidBody;
        // Bullet files a body as static or dynamic when it is added, so it must be out of the
        // world while its mass and flags change.
        world->RemoveBody(rigidBody);
        if (kinematic) {
            rigidBody.setMassProps(0, btVector3(0, 0, 0));
            rigidBody.setCollisionFlags(rigidBody.getCollisionFlags() |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            rigidBody.setMassProps(body->mass, body->inertia);
            rigidBody.setCollisionFlags(rigidBody.getCollisionFlags() &
                                        ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        // The world-space inertia is derived from the mass properties and would otherwise still
        // reflect the old mode.
        rigidBody.updateInertiaTensor();
        rigidBody.setLinearVelocity(btVector3(0, 0, 0));
        rigidBody.setAngularVelocity(btVector3(0, 0, 0));
        rigidBody.setActivationState(DISABLE_DEACTIVATION);
        world->AddBody(rigidBody, gameObject().layer);
        // The drives start over from the pose, without a speed carried over from the other mode.
        body->hasLastTarget = false;
    }
}

// Gives the world pose the muscle's body should have. The aim is stored in the puppet's space, so
// applying the current root transform makes the target travel with the character between captures.
void Puppet::TargetPose(int muscle, Vector3& position, Quaternion& rotation) const {
    const Body& body = *bodies[muscle];
    const Transform& root = transform();
    rotation = root.Rotation() * body.aimRotation;
    position = root.TransformPoint(body.aimPosition) + rotation * body.centerOffset;
}

void Puppet::MoveKinematic(int muscle) {
    Vector3 center;
    Quaternion rotation;
    TargetPose(muscle, center, rotation);
    // Bullet infers the kinematic body's velocity from the move, so it pushes what it meets.
    bodies[muscle]->rigidBody->setWorldTransform(PuppetWorld::ToBullet(center, rotation));
}

// Pushes a dynamic body toward its target: the pin pulls it through space by force, and the joint
// turns it relative to its parent. Divides by deltaTime, which StepMuscles ensures is positive.
void Puppet::DriveActive(int muscle, float deltaTime) {
    Body& body = *bodies[muscle];
    btRigidBody& rigidBody = *body.rigidBody;
    Vector3 center;
    Quaternion rotation;
    TargetPose(muscle, center, rotation);
    Vector3 targetVelocity = body.hasLastTarget ? (center - body.lastTargetCenter) / deltaTime : Vector3(0);

    // The muscle's weight and the puppet's multiply: 0.5 and 0.5 leave a quarter of the pin.
    float pin = math::Clamp01(muscles[muscle].pinWeight * pinWeight);
    if (pin > 0) {
        // Acts as a critically damped spring's frequency: its square pulls on the error and twice
        // its value damps the speed difference. At 10, a resting body 0.1 m from a resting target
        // is accelerated at about 10 m/s².
        float w = pinStrength;
        Vector3 position = PuppetWorld::FromBullet(rigidBody.getCenterOfMassPosition());
        Vector3 velocity = PuppetWorld::FromBullet(rigidBody.getLinearVelocity());
        // The error is taken where the body will be after the step, so it lands on the target instead
        // of running a step ahead of it.
        Vector3 acceleration =
            w * w * (center - position - velocity * deltaTime) + 2 * w * (targetVelocity - velocity);
        // Carries the body's weight, so that the spring doesn't settle below the target. The pin
        // scales this too, so a half pin holds up only half the weight.
        acceleration.y += Gravity;
        rigidBody.applyCentralForce(PuppetWorld::ToBullet(acceleration * body.mass * pin));
        if (body.parent < 0) {
            // The root has no joint: its pin also turns it toward the animated rotation.
            Quaternion current = PuppetWorld::FromBullet(rigidBody.getWorldTransform().getRotation());
            // The turn still to make, in world space as applyTorque expects.
            Vector3 axisAngle = AxisAngle(rotation * glm::inverse(current));
            Vector3 spin = PuppetWorld::FromBullet(rigidBody.getAngularVelocity());
            Vector3 torque = body.meanInertia * pin * (w * w * axisAngle - 2 * w * spin);
            rigidBody.applyTorque(PuppetWorld::ToBullet(torque));
        }
    }
    if (body.joint) DriveJoint(muscle, deltaTime);
}

// The joint's motors turn the muscle toward the animated rotation relative to its parent: a
// velocity drive solved with the joint, so light limbs stay stable; its torque limit sets how
// strongly the muscle resists gravity and knocks.
void Puppet::DriveJoint(int muscle, float deltaTime) {
    Body& body = *bodies[muscle];
    float strength = math::Clamp01(muscles[muscle].muscleWeight * muscleWeight);
    // The parent's animated rotation is used, not its body's, so a knocked parent doesn't change
    // the angle asked of this joint.
    Quaternion parentRotation = bodies[body.parent]->aimRotation;
    // Expressed in the joint's own frame: when the animation stands in the build pose, this is the
    // identity and all target angles are zero.
    Quaternion relative = glm::inverse(body.restRelative) * glm::inverse(parentRotation) * body.aimRotation;
    btVector3 angles;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(PuppetWorld::ToBullet(relative)), angles);
    // Refreshes the angles getAngle returns from where the bodies are now.
    body.joint->calculateTransforms();
    float w = muscleStrength;
    for (int axis = 0; axis < 3; ++axis) {
        float follow = body.hasLastTarget ? (angles[axis] - body.lastJointTarget[axis]) / deltaTime : 0.0f;
        // Taking off this step's own motion leaves the error against the previous target. With
        // targets 0.5 then 0.6, a step of 0.02 and the joint at 0.45, follow is 5 and the error
        // 0.05; a strength of 10 asks for 5.5 rad/s.
        float error = angles[axis] - follow * deltaTime - body.joint->getAngle(axis);
        body.joint->setTargetVelocity(3 + axis,
                                      std::clamp(follow + w * error, -MaxJointSpeed, MaxJointSpeed));
        // Enough torque to accelerate the whole chain by the square of the strength at full
        // weight; at weight 0 the motor has none and the joint hangs limp.
        body.joint->setMaxMotorForce(3 + axis, strength * w * w * body.chainInertia);
    }
    body.lastJointTarget = angles;
}

// Runs one physics step. The mode and the aim must be settled before the drives read them, and the
// drives must come before the world's step, which uses up their forces and motor speeds.
void Puppet::StepMuscles(float deltaTime) {
    if (!IsBuilt() || !captured || deltaTime <= 0) return;
    ApplyMode();
    // Physics time can lag behind the capture, and the negative lead is then clamped to zero.
    Aim(static_cast<float>(Time::fixedTime - captureTime));
    for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
        if (appliedMode == PuppetMode::Kinematic) {
            MoveKinematic(i);
        } else {
            DriveActive(i, deltaTime);
        }
        Vector3 center;
        Quaternion rotation;
        // Recorded in both modes, for the target speed of the next step.
        TargetPose(i, center, rotation);
        bodies[i]->lastTargetCenter = center;
        bodies[i]->hasLastTarget = true;
    }
    world->Step(deltaTime);
    // Checked after the step, so a body that blew up in it is put back before its pose can be
    // mapped.
    if (!OnTargets()) SnapToTargets();
}

// One stray body is enough to fail, because the whole puppet is then reset together; moving it
// alone would tear its joints.
bool Puppet::OnTargets() const {
    for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
        Vector3 center;
        Quaternion rotation;
        TargetPose(i, center, rotation);
        Vector3 position = PuppetWorld::FromBullet(bodies[i]->rigidBody->getCenterOfMassPosition());
        // NaN fails the comparison too.
        if (!(glm::distance(position, center) < MaxDrift)) return false;
    }
    return true;
}

void Puppet::SnapToTargets() {
    for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
        Vector3 center;
        Quaternion rotation;
        TargetPose(i, center, rotation);
        btRigidBody& rigidBody = *bodies[i]->rigidBody;
        rigidBody.setWorldTransform(PuppetWorld::ToBullet(center, rotation));
        // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
        // both must jump or the reset would count as a very fast move.
        rigidBody.setInterpolationWorldTransform(rigidBody.getWorldTransform());
        rigidBody.setLinearVelocity(btVector3(0, 0, 0));
        rigidBody.setAngularVelocity(btVector3(0, 0, 0));
        rigidBody.clearForces();
    }
}

void Puppet::Aim(float ahead) {
    // Animation moves once a frame, physics in its own steps: carry the pose forward (a frame at
    // most) so the bodies chase where the animation is going rather than where it was.
    ahead = std::clamp(ahead, 0.0f, MaxLookAhead);
    // With no lead the aim is the captured pose itself, which is what ReadTargets asks for.
    if (ahead <= 0) {
        for (auto& body : bodies) {
            body->aimPosition = body->targetPosition;
            body->aimRotation = glm::normalize(body->targetRotation);
        }
        return;
    }
    for (auto& body : bodies) {
        body->aimPosition = body->targetPosition + body->targetMotion * ahead;
        // The spin is an axis times radians per second, so its scaled length is the angle: (0, 4,
        // 0) over 0.05 s turns 0.2 rad about Y.
        Vector3 turn = body->targetSpin * ahead;
        float angle = glm::length(turn);
        Quaternion step = angle > 1e-6f ? glm::angleAxis(angle, turn / angle) : glm::identity<Quaternion>();
        body->aimRotation = glm::normalize(step * body->targetRotation);
    }
}

// Puts back the local pose captured before mapping. A bone the animation leaves untouched would
// otherwise keep the physics pose and feed it back as its own target.
void Puppet::RestoreBones() {
    if (!captured) return;
    for (auto& body : bodies) {
        if (!body->bone) continue;
        body->bone->SetLocalPositionAndRotation(body->animatedLocalPosition, body->animatedLocalRotation);
    }
}

// Takes the bones' current pose as the new target, so it must run after the animation and any
// other solver that should influence the puppet.
void Puppet::ReadTargets() {
    if (!IsBuilt() && !Build()) return;
    // Applied here as well as in StepMuscles, since a frame may pass without a physics step.
    ApplyMode();
    const Transform& root = transform();
    Quaternion toRoot = glm::inverse(root.Rotation());
    const Matrix4 worldToRoot = root.WorldToLocalMatrix();
    // Must be taken before captureTime is overwritten below.
    float sinceLast = static_cast<float>(Time::time - captureTime);
    for (auto& body : bodies) {
        Transform* bone = body->bone.Get();
        if (!bone) continue;
        Vector3 lastPosition = body->targetPosition;
        Quaternion lastRotation = body->targetRotation;
        body->targetWorldPosition = bone->Position();
        body->targetWorldRotation = bone->Rotation();
        // Kept in the puppet's space so that walking or turning the character isn't mistaken for
        // animated motion.
        body->targetPosition = Vector3(worldToRoot * Vector4(body->targetWorldPosition, 1));
        body->targetRotation = toRoot * body->targetWorldRotation;
        body->animatedLocalPosition = bone->LocalPosition();
        body->animatedLocalRotation = bone->LocalRotation();
        // The first capture has nothing to compare with, and when no time has passed the earlier
        // speeds are kept instead of dividing by zero.
        if (captured && sinceLast > 0) {
            body->targetMotion = (body->targetPosition - lastPosition) / sinceLast;
            body->targetSpin = AxisAngle(body->targetRotation * glm::inverse(lastRotation)) / sinceLast;
        }
    }
    captureTime = Time::time;
    Aim(0);
    captured = true;
    // Kinematic bodies follow each capture at once, so the mapping below doesn't show a pose left
    // from the last physics step.
    if (appliedMode == PuppetMode::Kinematic) {
        for (int i = 0; i < static_cast<int>(bodies.size()); ++i) MoveKinematic(i);
    }
    MapBones();
}

// Writes the bodies' pose onto the bones. Parents come first: turning a bone carries its children
// along, and each child then gets its own world rotation.
void Puppet::MapBones() {
    float weight = math::Clamp01(mappingWeight);
    if (weight <= 0) return;
    // Fully mapped bones take the bodies' pose as it is, without blending toward it.
    const bool full = weight >= 1;
    for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
        Body& body = *bodies[i];
        if (!body.bone) continue;
        Quaternion muscle = MuscleBoneRotation(i);
        // Blends from the captured rotation, because the bone's current one has already been
        // changed by mapping its parent.
        body.bone->SetRotation(full ? muscle : math::Slerp(body.targetWorldRotation, muscle, weight));
        // Only a root takes a position; the other bones keep their local offsets, so loose joints
        // can't stretch the skeleton.
        if (body.parent >= 0) continue;
        Vector3 position = MuscleBonePosition(i);
        body.bone->SetPosition(full ? position : glm::mix(body.targetWorldPosition, position, weight));
    }
}

// The body was built with its bone's rotation, so the two can be exchanged without conversion.
Quaternion Puppet::MuscleBoneRotation(int muscle) const {
    if (!IsBuilt()) return glm::identity<Quaternion>();
    return PuppetWorld::FromBullet(bodies[muscle]->rigidBody->getWorldTransform().getRotation());
}

Vector3 Puppet::MuscleBonePosition(int muscle) const {
    if (!IsBuilt()) return Vector3(0);
    const Body& body = *bodies[muscle];
    Vector3 center = PuppetWorld::FromBullet(body.rigidBody->getWorldTransform().getOrigin());
    // Steps back from the centre of mass to the bone: a centre at height 0.8 with offset (0, -0.2,
    // 0), unrotated, gives 1.
    return center - MuscleBoneRotation(muscle) * body.centerOffset;
}

// The position from the last capture, which mapping doesn't alter.
Vector3 Puppet::AnimatedBonePosition(int muscle) const {
    return IsBuilt() ? bodies[muscle]->targetWorldPosition : Vector3(0);
}

// Before the puppet is built there are no bodies, so the request has no effect and isn't
// remembered.
void Puppet::IgnoreCollisions(const btCollisionObject& other, bool ignore) {
    for (auto& body : bodies) {
        body->rigidBody->setIgnoreCollisionCheck(&other, ignore);
        world->RefreshPairs(*body->rigidBody);
    }
}

void Puppet::IgnoreCollisions(Collider& collider, bool ignore) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    btCollisionObject* object = physics ? physics->CollisionObjectOf(collider) : nullptr;
    // Without a physics system or an object for the collider there is nothing to ignore, and the
    // call ends quietly.
    if (object) IgnoreCollisions(*object, ignore);
}

}  // namespace hh
