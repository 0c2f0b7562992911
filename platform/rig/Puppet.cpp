#include "platform/rig/Puppet.h"

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/rig/HumanoidRig.h"
#include "platform/rig/PuppetWorld.h"
#include "platform/rig/RigSystem.h"

namespace hh {
namespace {

constexpr float Gravity = 9.81f;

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
            return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, shape.size.y - 2 * radius));
        }
        default:
            return std::make_unique<btBoxShape>(PuppetWorld::ToBullet(shape.size * 0.5f));
    }
}

}  // namespace

struct Puppet::Body {
    Ref<Transform> bone;
    int parent = -1;
    Vector3 centerOffset{0};  // centre of mass in the bone's space
    float mass = 1;
    btVector3 inertia{0, 0, 0};
    float meanInertia = 1;
    Quaternion restRelative{1, 0, 0, 0};  // rotation relative to the parent muscle's bone at build
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rigidBody;
    std::unique_ptr<btGeneric6DofSpring2Constraint> joint;
    // The animated pose: in the puppet's space (followed as the puppet moves) and in the world.
    Vector3 targetPosition{0};
    Quaternion targetRotation{1, 0, 0, 0};
    Vector3 targetWorldPosition{0};
    Quaternion targetWorldRotation{1, 0, 0, 0};
    Vector3 lastTargetCenter{0};
    bool hasLastTarget = false;
    Vector3 animatedLocalPosition{0};
    Quaternion animatedLocalRotation{1, 0, 0, 0};
};

Puppet::Puppet() {
    for (HumanBone bone : MuscleBones) muscles.push_back({bone});
}

Puppet::~Puppet() {
    for (auto& body : bodies) {
        if (body->joint) world->RemoveJoint(*body->joint);
    }
    for (auto& body : bodies) world->RemoveBody(*body->rigidBody);
}

void Puppet::OnEnable() {
    if (auto* system = Engine::Get().GetSystem<RigSystem>()) system->Add(*this);
}

void Puppet::OnDisable() {
    if (auto* system = Engine::Get().GetSystem<RigSystem>()) system->Remove(*this);
}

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
        body->mass = std::max(solid.mass, 0.1f);
        body->shape = MakeShape(solid);
        body->shape->calculateLocalInertia(body->mass, body->inertia);
        body->meanInertia = (body->inertia.x() + body->inertia.y() + body->inertia.z()) / 3;
        btRigidBody::btRigidBodyConstructionInfo info(body->mass, nullptr, body->shape.get(), body->inertia);
        info.m_startWorldTransform =
            PuppetWorld::ToBullet(bone.Position() + bone.Rotation() * solid.offset, bone.Rotation());
        info.m_linearDamping = 0.05f;
        info.m_angularDamping = 0.2f;
        body->rigidBody = std::make_unique<btRigidBody>(info);
        body->rigidBody->setActivationState(DISABLE_DEACTIVATION);
        world->AddBody(*body->rigidBody, gameObject().layer);
        muscles[i].body = body->rigidBody.get();
        if (body->parent >= 0) {
            Body& parent = *bodies[body->parent];
            Quaternion parentRotation = parent.bone->Rotation();
            body->restRelative = glm::inverse(parentRotation) * bone.Rotation();
            btTransform pivot = PuppetWorld::ToBullet(bone.Position(), bone.Rotation());
            btTransform inParent = parent.rigidBody->getWorldTransform().inverse() * pivot;
            btTransform inChild = body->rigidBody->getWorldTransform().inverse() * pivot;
            body->joint = std::make_unique<btGeneric6DofSpring2Constraint>(
                *parent.rigidBody, *body->rigidBody, inParent, inChild, RO_XYZ);
            body->joint->setLinearLowerLimit(btVector3(0, 0, 0));
            body->joint->setLinearUpperLimit(btVector3(0, 0, 0));
            body->joint->setAngularLowerLimit(btVector3(-2.6f, -1.3f, -2.6f));
            body->joint->setAngularUpperLimit(btVector3(2.6f, 1.3f, 2.6f));
            for (int axis = 3; axis < 6; ++axis) body->joint->enableSpring(axis, true);
            world->AddJoint(*body->joint);
        }
        bodies.push_back(std::move(body));
    }
    // Muscles of one puppet never collide with each other.
    for (size_t i = 0; i < bodies.size(); ++i) {
        for (size_t k = i + 1; k < bodies.size(); ++k)
            bodies[i]->rigidBody->setIgnoreCollisionCheck(bodies[k]->rigidBody.get(), true);
    }
    appliedMode = PuppetMode::Active;
    return true;
}

void Puppet::ApplyMode() {
    if (appliedMode == mode) return;
    appliedMode = mode;
    bool kinematic = mode == PuppetMode::Kinematic;
    for (auto& body : bodies) {
        btRigidBody& rigidBody = *body->rigidBody;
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
        rigidBody.updateInertiaTensor();
        rigidBody.setLinearVelocity(btVector3(0, 0, 0));
        rigidBody.setAngularVelocity(btVector3(0, 0, 0));
        rigidBody.setActivationState(DISABLE_DEACTIVATION);
        world->AddBody(rigidBody, gameObject().layer);
    }
}

void Puppet::TargetPose(int muscle, Vector3& position, Quaternion& rotation) const {
    const Body& body = *bodies[muscle];
    const Transform& root = transform();
    rotation = root.Rotation() * body.targetRotation;
    position = root.TransformPoint(body.targetPosition) + rotation * body.centerOffset;
}

void Puppet::MoveKinematic(int muscle, float /*deltaTime*/) {
    Vector3 center;
    Quaternion rotation;
    TargetPose(muscle, center, rotation);
    // Bullet infers the kinematic body's velocity from the move, so it pushes what it meets.
    bodies[muscle]->rigidBody->setWorldTransform(PuppetWorld::ToBullet(center, rotation));
}

void Puppet::DriveActive(int muscle, float deltaTime) {
    Body& body = *bodies[muscle];
    btRigidBody& rigidBody = *body.rigidBody;
    Vector3 center;
    Quaternion rotation;
    TargetPose(muscle, center, rotation);
    Vector3 targetVelocity = body.hasLastTarget ? (center - body.lastTargetCenter) / deltaTime : Vector3(0);

    float pin = math::Clamp01(muscles[muscle].pinWeight * pinWeight);
    if (pin > 0) {
        float w = pinStrength;
        Vector3 position = PuppetWorld::FromBullet(rigidBody.getCenterOfMassPosition());
        Vector3 velocity = PuppetWorld::FromBullet(rigidBody.getLinearVelocity());
        Vector3 acceleration = w * w * (center - position) + 2 * w * (targetVelocity - velocity);
        acceleration.y += Gravity;
        rigidBody.applyCentralForce(PuppetWorld::ToBullet(acceleration * body.mass * pin));
        if (body.parent < 0) {
            // The root has no joint: its pin also turns it toward the animated rotation.
            Quaternion current = PuppetWorld::FromBullet(rigidBody.getWorldTransform().getRotation());
            Quaternion error = rotation * glm::inverse(current);
            if (error.w < 0) error = -error;
            Vector3 axisAngle = glm::axis(error) * glm::angle(error);
            Vector3 spin = PuppetWorld::FromBullet(rigidBody.getAngularVelocity());
            Vector3 torque = body.meanInertia * pin * (w * w * axisAngle - 2 * w * spin);
            rigidBody.applyTorque(PuppetWorld::ToBullet(torque));
        }
    }
    if (body.joint) {
        float strength = math::Clamp01(muscles[muscle].muscleWeight * muscleWeight);
        float w = muscleStrength;
        Quaternion parentRotation = bodies[body.parent]->targetRotation;
        Quaternion relative =
            glm::inverse(body.restRelative) * glm::inverse(parentRotation) * body.targetRotation;
        btVector3 angles;
        btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(PuppetWorld::ToBullet(relative)),
                                                         angles);
        for (int axis = 0; axis < 3; ++axis) {
            body.joint->setStiffness(3 + axis, strength * w * w * body.meanInertia);
            body.joint->setDamping(3 + axis, strength * 2 * w * body.meanInertia);
            body.joint->setEquilibriumPoint(3 + axis, angles[axis]);
        }
    }
}

void Puppet::StepMuscles(float deltaTime) {
    if (!IsBuilt() || !captured || deltaTime <= 0) return;
    ApplyMode();
    for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
        if (appliedMode == PuppetMode::Kinematic) {
            MoveKinematic(i, deltaTime);
        } else {
            DriveActive(i, deltaTime);
        }
        Vector3 center;
        Quaternion rotation;
        TargetPose(i, center, rotation);
        bodies[i]->lastTargetCenter = center;
        bodies[i]->hasLastTarget = true;
    }
    world->Step(deltaTime);
}

void Puppet::RestoreBones() {
    if (!captured) return;
    for (auto& body : bodies) {
        if (!body->bone) continue;
        body->bone->SetLocalPosition(body->animatedLocalPosition);
        body->bone->SetLocalRotation(body->animatedLocalRotation);
    }
}

void Puppet::ReadTargets() {
    if (!IsBuilt() && !Build()) return;
    ApplyMode();
    const Transform& root = transform();
    Quaternion toRoot = glm::inverse(root.Rotation());
    for (auto& body : bodies) {
        Transform* bone = body->bone.Get();
        if (!bone) continue;
        body->targetWorldPosition = bone->Position();
        body->targetWorldRotation = bone->Rotation();
        body->targetPosition = root.InverseTransformPoint(body->targetWorldPosition);
        body->targetRotation = toRoot * body->targetWorldRotation;
        body->animatedLocalPosition = bone->LocalPosition();
        body->animatedLocalRotation = bone->LocalRotation();
    }
    captured = true;
    if (appliedMode == PuppetMode::Kinematic) {
        for (int i = 0; i < static_cast<int>(bodies.size()); ++i) MoveKinematic(i, 0);
    }
    MapBones();
}

void Puppet::MapBones() {
    float weight = math::Clamp01(mappingWeight);
    if (weight <= 0) return;
    for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
        Body& body = *bodies[i];
        if (!body.bone) continue;
        body.bone->SetRotation(math::Slerp(body.targetWorldRotation, MuscleBoneRotation(i), weight));
        if (body.parent < 0)
            body.bone->SetPosition(glm::mix(body.targetWorldPosition, MuscleBonePosition(i), weight));
    }
}

Quaternion Puppet::MuscleBoneRotation(int muscle) const {
    if (!IsBuilt()) return glm::identity<Quaternion>();
    return PuppetWorld::FromBullet(bodies[muscle]->rigidBody->getWorldTransform().getRotation());
}

Vector3 Puppet::MuscleBonePosition(int muscle) const {
    if (!IsBuilt()) return Vector3(0);
    const Body& body = *bodies[muscle];
    Vector3 center = PuppetWorld::FromBullet(body.rigidBody->getWorldTransform().getOrigin());
    return center - MuscleBoneRotation(muscle) * body.centerOffset;
}

void Puppet::IgnoreCollisions(const btCollisionObject& other, bool ignore) {
    for (auto& body : bodies) {
        body->rigidBody->setIgnoreCollisionCheck(&other, ignore);
        world->RefreshPairs(*body->rigidBody);
    }
}

}  // namespace hh
