#include "platform/rig/HumanBone.h"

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

}  // namespace hh
