#include "platform/rig/HumanBone.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hh {
namespace {

struct BoneEntry {
    std::string_view name;
    std::optional<HumanBone> parent;
};

constexpr std::array<BoneEntry, HumanBoneCount> Entries = {{
    {"Pelvis", std::nullopt},
    {"Spine", HumanBone::Pelvis},
    {"Chest", HumanBone::Spine},
    {"Head", HumanBone::Chest},
    {"LeftUpperArm", HumanBone::Chest},
    {"LeftLowerArm", HumanBone::LeftUpperArm},
    {"LeftHand", HumanBone::LeftLowerArm},
    {"RightUpperArm", HumanBone::Chest},
    {"RightLowerArm", HumanBone::RightUpperArm},
    {"RightHand", HumanBone::RightLowerArm},
    {"LeftUpperLeg", HumanBone::Pelvis},
    {"LeftLowerLeg", HumanBone::LeftUpperLeg},
    {"LeftFoot", HumanBone::LeftLowerLeg},
    {"RightUpperLeg", HumanBone::Pelvis},
    {"RightLowerLeg", HumanBone::RightUpperLeg},
    {"RightFoot", HumanBone::RightLowerLeg},
}};

Transform* FindByName(const Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->gameObject().name == name) return child;
        if (Transform* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
    return Entries[static_cast<size_t>(bone)].name;
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].name == name) return static_cast<HumanBone>(i);
    }
    return std::nullopt;
}

std::optional<HumanBone> HumanBoneParent(HumanBone bone) {
    return Entries[static_cast<size_t>(bone)].parent;
}

Transform* FindHumanBone(const Transform& root, HumanBone bone) {
    return FindByName(root, HumanBoneName(bone));
}

}  // namespace hh
