#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/rig/HumanBone.h"

class btCollisionObject;
class btRigidBody;

namespace hh {

class Collider;
class PuppetWorld;
class Transform;

enum class PuppetMode { Active = 0, Kinematic = 1 };

template <>
struct EnumNames<PuppetMode> {
    static constexpr std::pair<const char*, PuppetMode> values[] = {
        {"Active", PuppetMode::Active},
        {"Kinematic", PuppetMode::Kinematic},
    };
};

// One physical body of the puppet, following one bone of the rig.
struct Muscle {
    HumanBone bone = HumanBone::Pelvis;
    // How strongly the muscle's body is pulled to the bone's animated position, 0..1.
    float pinWeight = 1;
    // How strongly its joint turns it toward the bone's animated rotation, 0..1.
    float muscleWeight = 1;
    // The muscle's collider in the physics world (null until the puppet is built).
    btRigidBody* body = nullptr;

    static void Describe(RecordBuilder<Muscle>& type);
};

// Content sets muscles by bone: `"muscles": [{"bone": "LeftHand", "pinWeight": 0}]` changes the
// weights of that bone's muscle and leaves the list, its order and the other muscles as they are.
// A clone copies the weights; its bodies are its own, made when it is built.
template <>
struct FieldCodec<std::vector<Muscle>> {
    static std::string Expected() { return "a list of {\"bone\", \"pinWeight\", \"muscleWeight\"}"; }
    static void Read(std::vector<Muscle>& out, const Json& value, FieldReader& reader,
                     const std::string& path);
    static void Copy(std::vector<Muscle>& to, const std::vector<Muscle>& from, const FieldCloner& cloner);
};

// A ragdoll of the rig on its object: one Bullet body per muscle (in the order of MuscleBones),
// jointed along the skeleton. Active: bodies are simulated and pulled toward the animated pose by
// their pins and joint springs; Kinematic: bodies follow the animated pose exactly. The drawn pose
// is the animated one blended toward the bodies by `mappingWeight`.
class Puppet : public Behaviour {
public:
    Puppet();
    ~Puppet() override;

    static void Describe(TypeBuilder<Puppet>& type);

    PuppetMode mode = PuppetMode::Active;
    float mappingWeight = 1;
    // Master weights multiplying every muscle's own.
    float pinWeight = 1;
    float muscleWeight = 1;
    // Natural frequency of the pins (1/s) and of the joint springs (per unit inertia, 1/s).
    float pinStrength = 30;
    float muscleStrength = 16;
    std::vector<Muscle> muscles;

    void OnEnable() override;
    void OnDisable() override;

    bool IsBuilt() const { return !bodies.empty(); }
    // Switches collisions between every muscle and `other` off (true) or back on.
    void IgnoreCollisions(const btCollisionObject& other, bool ignore);
    // The same for the physics body a collider belongs to (a carried item, say); nothing while the
    // collider is not in the physics world or the puppet is not built. The colliders of the
    // puppet's own hierarchy (the character's capsule) are ignored when the puppet is built.
    void IgnoreCollisions(Collider& collider, bool ignore);
    // The pose the muscle's body gives its bone.
    Vector3 MuscleBonePosition(int muscle) const;
    Quaternion MuscleBoneRotation(int muscle) const;
    // Where the animation (with IK) put the muscle's bone this frame, before the mapping.
    Vector3 AnimatedBonePosition(int muscle) const;

    // Frame steps, run by the rig service. Each fixed step: drive the bodies (and step an owned world).
    void StepMuscles(float deltaTime);
    // Before Update: puts the bones back in the animated pose the mapping replaced.
    void RestoreBones();
    // After the animation and IK: records the animated pose, moves kinematic bodies onto it and
    // maps the bodies onto the bones.
    void ReadTargets();

private:
    struct Body;

    bool Build();
    void SetInWorld(bool present);
    void ApplyMode();
    void Aim(float ahead);
    void TargetPose(int muscle, Vector3& position, Quaternion& rotation) const;
    void DriveActive(int muscle, float deltaTime);
    void DriveJoint(int muscle, float deltaTime);
    void MoveKinematic(int muscle);
    void MapBones();
    bool OnTargets() const;
    void SnapToTargets();

    std::unique_ptr<PuppetWorld> world;
    std::vector<std::unique_ptr<Body>> bodies;
    PuppetMode appliedMode = PuppetMode::Active;
    bool captured = false;
    bool inWorld = false;
    double captureTime = 0;
    bool buildFailed = false;
};

}  // namespace hh
