#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Model.h"
#include "platform/rig/HumanBone.h"

namespace hh {

class MeshRenderer;
class Transform;

// The solid a muscle of the puppet is made of, in its bone's local space.
struct BoneShape {
    PrimitiveType shape = PrimitiveType::Capsule;  // Capsule (along Y), Cube or Sphere
    Vector3 size{0.1f};                            // full size; a capsule's y is its whole length
    Vector3 offset{0};
    float mass = 1;
};

// Extra parts drawn on a bone (a hat, a mask, a moustache), in the bone's space of a 1.8 tall
// figure; they scale with the rig and follow the bone, and have no collider.
struct RigAttachment {
    HumanBone bone = HumanBone::Head;
    std::shared_ptr<const Model> model;

    static void Describe(RecordBuilder<RigAttachment>& record) {
        record.Field("bone", &RigAttachment::bone).Field("model", &RigAttachment::model);
    }
};

// A humanoid built from primitives on the object's transform: feet at the origin, facing +Z,
// limbs hanging along -Y, one child object per bone named as the bone. Bones that already exist
// (a prefab may bring them) are kept and only missing ones are made. Each bone without a renderer
// of its own gets a MeshRenderer drawing its model, so what is drawn follows the bones' pose
// (animated, solved, mapped onto the puppet).
class HumanoidRig : public Behaviour {
public:
    float height = 1.8f;
    float mass = 70;
    Color skinColor{0.96f, 0.78f, 0.62f, 1};
    Color shirtColor{0.25f, 0.55f, 0.95f, 1};
    Color trouserColor{0.2f, 0.22f, 0.3f, 1};
    std::vector<RigAttachment> attachments;

    static void Describe(TypeBuilder<HumanoidRig>& type);

    void Awake() override;

    // Makes the missing bones; safe to call more than once.
    void Build();
    Transform* Bone(HumanBone bone) const;
    // The parts drawn for a bone, in the bone's local space.
    const std::shared_ptr<const Model>& BoneModel(HumanBone bone) const;
    // The solid of the muscle that starts at this bone (the spine's covers the chest too).
    BoneShape MuscleShape(HumanBone bone) const;

private:
    // Gives the bone the rig's renderer of its model, unless it has a renderer of its own.
    void Draw(int bone);
    // Gives each attachment its object under its bone, once.
    void Attach();

    std::array<Ref<Transform>, HumanBoneCount> bones;
    std::array<std::shared_ptr<const Model>, HumanBoneCount> models;
    // The renderers the rig added (bones that came with one draw as they are).
    std::array<Ref<MeshRenderer>, HumanBoneCount> renderers;
    std::vector<Ref<MeshRenderer>> attached;
};

}  // namespace hh
