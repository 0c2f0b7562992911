/*
 * Builds a humanoid figure from simple shapes under its own transform and describes matching
 * bodies for physics. Awake calls Build, which walks the bones parent first, reuses or creates
 * each bone object, gives it a model and a renderer, then hangs the attachments. Sizes come from
 * one layout table, scaled by height. MuscleShape reads that same table, so bodies and visuals
 * share their proportions. References to bones, renderers and attachments are kept, so a repeated
 * Build fills in what is missing instead of duplicating it.
 */
#include "platform/rig/HumanoidRig.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace hh {
namespace {

// Proportions of a 1.8 tall figure; everything scales with the rig's height.
struct BoneLayout {
    Vector3 position;  // in the parent bone's space
    PrimitiveType shape;
    Vector3 size;
    // From the bone's origin, which is the joint, to the centre of the shape. A 0.3 long upper arm
    // has -0.15, so it hangs from the shoulder.
    Vector3 offset;
    // Fraction of the rig's mass. The chest has 0 because its weight is counted in the spine's
    // body.
    float massShare;
    int colour;  // 0 skin, 1 shirt, 2 trousers
};

// Turns a height into a scale: 1.8 gives 1, and 0.9 gives 0.5.
constexpr float Unit = 1.0f / 1.8f;

// Entries follow the HumanBone order, as LayoutOf indexes by enum value. The numbers put the soles
// at the rig's origin: pelvis 0.95, less 0.05 to the hip and 0.42 twice down the leg, leaves the
// ankle at 0.06, and the foot cube reaches 0.06 below that.
const std::array<BoneLayout, HumanBoneCount>& Layouts() {
    static const std::array<BoneLayout, HumanBoneCount> layouts = {{
        {{0, 0.95f, 0}, PrimitiveType::Cube, {0.32f, 0.18f, 0.2f}, {0, 0.02f, 0}, 0.15f, 2},
        {{0, 0.1f, 0}, PrimitiveType::Cube, {0.3f, 0.22f, 0.18f}, {0, 0.11f, 0}, 0.3f, 1},
        {{0, 0.22f, 0}, PrimitiveType::Cube, {0.38f, 0.26f, 0.2f}, {0, 0.13f, 0}, 0, 1},
        {{0, 0.3f, 0}, PrimitiveType::Sphere, {0.24f, 0.24f, 0.24f}, {0, 0.12f, 0}, 0.08f, 0},
        {{-0.23f, 0.22f, 0}, PrimitiveType::Capsule, {0.1f, 0.3f, 0.1f}, {0, -0.15f, 0}, 0.03f, 1},
        {{0, -0.3f, 0}, PrimitiveType::Capsule, {0.09f, 0.27f, 0.09f}, {0, -0.135f, 0}, 0.02f, 0},
        {{0, -0.27f, 0}, PrimitiveType::Sphere, {0.1f, 0.1f, 0.1f}, {0, -0.05f, 0}, 0.01f, 0},
        {{0.23f, 0.22f, 0}, PrimitiveType::Capsule, {0.1f, 0.3f, 0.1f}, {0, -0.15f, 0}, 0.03f, 1},
        {{0, -0.3f, 0}, PrimitiveType::Capsule, {0.09f, 0.27f, 0.09f}, {0, -0.135f, 0}, 0.02f, 0},
        {{0, -0.27f, 0}, PrimitiveType::Sphere, {0.1f, 0.1f, 0.1f}, {0, -0.05f, 0}, 0.01f, 0},
        {{-0.1f, -0.05f, 0}, PrimitiveType::Capsule, {0.14f, 0.42f, 0.14f}, {0, -0.21f, 0}, 0.1f, 2},
        {{0, -0.42f, 0}, PrimitiveType::Capsule, {0.11f, 0.42f, 0.11f}, {0, -0.21f, 0}, 0.05f, 2},
        {{0, -0.42f, 0}, PrimitiveType::Cube, {0.1f, 0.06f, 0.24f}, {0, -0.03f, 0.05f}, 0.015f, 0},
        {{0.1f, -0.05f, 0}, PrimitiveType::Capsule, {0.14f, 0.42f, 0.14f}, {0, -0.21f, 0}, 0.1f, 2},
        {{0, -0.42f, 0}, PrimitiveType::Capsule, {0.11f, 0.42f, 0.11f}, {0, -0.21f, 0}, 0.05f, 2},
        {{0, -0.42f, 0}, PrimitiveType::Cube, {0.1f, 0.06f, 0.24f}, {0, -0.03f, 0.05f}, 0.015f, 0},
    }};
    return layouts;
}

const BoneLayout& LayoutOf(HumanBone bone) {
    return Layouts()[static_cast<size_t>(bone)];
}

}  // namespace

void HumanoidRig::Describe(TypeBuilder<HumanoidRig>& type) {
    type.Field("height", &HumanoidRig::height)
        .Field("mass", &HumanoidRig::mass)
        .Field("skinColor", &HumanoidRig::skinColor)
        .Field("shirtColor", &HumanoidRig::shirtColor)
        .Field("trouserColor", &HumanoidRig::trouserColor)
        .Field("attachments", &HumanoidRig::attachments);
}

void HumanoidRig::Awake() {
    Build();
}

void HumanoidRig::Build() {
    float scale = height * Unit;
    // The order must match BoneLayout::colour, which indexes this array.
    const Color colours[] = {skinColor, shirtColor, trouserColor};
    for (int i = 0; i < HumanBoneCount; ++i) {
        auto bone = static_cast<HumanBone>(i);
        const BoneLayout& layout = LayoutOf(bone);
        if (!bones[i]) {
            auto parent = HumanBoneParent(bone);
            // The parent's entry is already filled because the enum lists parents before children;
            // reordering the enum would dereference an empty reference here.
            Transform& parentTransform = parent ? *bones[static_cast<size_t>(*parent)] : transform();
            // Bones that came with the object, as in a clone, are adopted and keep their
            // placement. The search covers just the parent's subtree.
            Transform* existing = FindHumanBone(parentTransform, bone);
            if (!existing) {
                GameObject* object = GameObject::Create(std::string(HumanBoneName(bone)));
                object->layer = gameObject().layer;
                existing = &object->transform();
                // False keeps the local values rather than the world pose, so the position set
                // next is relative to the parent bone.
                existing->SetParent(&parentTransform, false);
                existing->SetLocalPosition(layout.position * scale);
            }
            bones[i] = existing;
        }
        // Scale is baked into the model's sizes and the bone transforms stay unscaled, so child
        // bones do not inherit it. A fresh model per Build picks up changed colours.
        auto model = std::make_shared<Model>();
        model->name = std::string(HumanBoneName(bone));
        model->parts.push_back(
            {layout.shape, layout.size * scale, layout.offset * scale, Vector3(0), colours[layout.colour]});
        models[i] = std::move(model);
        Draw(i);
    }
    Attach();
}

void HumanoidRig::Attach() {
    float scale = height * Unit;
    attached.resize(attachments.size());
    for (size_t i = 0; i < attachments.size(); ++i) {
        if (attached[i]) continue;
        const RigAttachment& attachment = attachments[i];
        // The index keeps two attachments of the same model on one bone apart, for example "Hat 0"
        // and "Hat 1". The name is also the key for finding them again, so it must come out the
        // same on each run.
        std::string name = fmt::format("{} {}", attachment.model ? attachment.model->name : "Attachment", i);
        Transform* bone = Bone(attachment.bone);
        // A clone of a built rig brings its attachments along.
        if (Transform* existing = bone->Find(name)) {
            attached[i] = existing->gameObject().GetComponent<MeshRenderer>();
            continue;
        }
        GameObject* object = GameObject::Create(name);
        object->layer = gameObject().layer;
        object->transform().SetParent(bone, false);
        // Attachment models are used as given, so here the object carries the scale, unlike the
        // bones.
        object->transform().SetLocalScale(Vector3(scale));
        attached[i] = object->AddComponent<MeshRenderer>();
        attached[i]->model = attachment.model;
    }
}

void HumanoidRig::Draw(int bone) {
    GameObject& object = bones[bone]->gameObject();
    if (!renderers[bone]) {
        // A bone that already has a renderer of its own keeps it, and the rig's model is not shown
        // there. BoneModel() still returns that model.
        if (object.GetComponent<Renderer>()) return;
        renderers[bone] = object.AddComponent<MeshRenderer>();
    }
    renderers[bone]->model = models[bone];
}

Transform* HumanoidRig::Bone(HumanBone bone) const {
    // Null until Build has filled the entry.
    return bones[static_cast<size_t>(bone)].Get();
}

const std::shared_ptr<const Model>& HumanoidRig::BoneModel(HumanBone bone) const {
    return models[static_cast<size_t>(bone)];
}

// Needs no built bones, since it works from the layout table, height and mass. With mass 80, the
// pelvis share of 0.15 gives 12.
BoneShape HumanoidRig::MuscleShape(HumanBone bone) const {
    float scale = height * Unit;
    const BoneLayout& layout = LayoutOf(bone);
    BoneShape shape{layout.shape, layout.size * scale, layout.offset * scale, layout.massShare * mass};
    if (bone == HumanBone::Spine) {
        // The torso above the pelvis is one body: spine and chest stacked.
        const BoneLayout& chest = LayoutOf(HumanBone::Chest);
        // Measured from the spine joint to the top of the chest: 0.22 + 0.26 = 0.48 at height 1.8.
        // The box takes the chest's width and depth, and its centre sits at half that, 0.24. The
        // mass stays the spine's share.
        float top = chest.position.y + chest.size.y;
        shape.size = Vector3(chest.size.x, top, chest.size.z) * scale;
        shape.offset = Vector3(0, top * 0.5f, 0) * scale;
    }
    return shape;
}

}  // namespace hh
