#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/core/EnumNames.h"

namespace hh {

class Transform;

// The bones of the humanoid rig, parents before children.
enum class HumanBone {
    Pelvis,
    Spine,
    Chest,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};

inline constexpr int HumanBoneCount = static_cast<int>(HumanBone::RightFoot) + 1;

// The bones' scene-object names, in the enum's order; content names bones this way too.
template <>
struct EnumNames<HumanBone> {
    static constexpr std::pair<const char*, HumanBone> values[] = {
        {"Pelvis", HumanBone::Pelvis},
        {"Spine", HumanBone::Spine},
        {"Chest", HumanBone::Chest},
        {"Head", HumanBone::Head},
        {"LeftUpperArm", HumanBone::LeftUpperArm},
        {"LeftLowerArm", HumanBone::LeftLowerArm},
        {"LeftHand", HumanBone::LeftHand},
        {"RightUpperArm", HumanBone::RightUpperArm},
        {"RightLowerArm", HumanBone::RightLowerArm},
        {"RightHand", HumanBone::RightHand},
        {"LeftUpperLeg", HumanBone::LeftUpperLeg},
        {"LeftLowerLeg", HumanBone::LeftLowerLeg},
        {"LeftFoot", HumanBone::LeftFoot},
        {"RightUpperLeg", HumanBone::RightUpperLeg},
        {"RightLowerLeg", HumanBone::RightLowerLeg},
        {"RightFoot", HumanBone::RightFoot},
    };
};

// The bone's scene-object name ("Pelvis", "LeftUpperArm", ...).
std::string_view HumanBoneName(HumanBone bone);
std::optional<HumanBone> HumanBoneFromName(std::string_view name);
// The bone's parent in the rig; the pelvis has none.
std::optional<HumanBone> HumanBoneParent(HumanBone bone);
// The bone's transform at any depth under `root` (depth first), or null.
Transform* FindHumanBone(const Transform& root, HumanBone bone);

// The puppet's muscle list: one muscle per entry, in this order. The chest rides on the spine
// muscle, so the torso above the pelvis is one body. 8, 9, 10 are the left arm, 11 the head,
// 12, 13, 14 the right arm.
inline constexpr std::array<HumanBone, 15> MuscleBones = {
    HumanBone::Pelvis,        HumanBone::LeftUpperLeg,  HumanBone::LeftLowerLeg, HumanBone::LeftFoot,
    HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot,    HumanBone::Spine,
    HumanBone::LeftUpperArm,  HumanBone::LeftLowerArm,  HumanBone::LeftHand,     HumanBone::Head,
    HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand,
};

}  // namespace hh
