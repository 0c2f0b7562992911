/*
 * Maps humanoid bones to names and parents, and finds them in a transform tree. Names and parents
 * are read by enum value, so both tables must follow the enum's order. FindHumanBone turns the
 * bone into its name and searches by that.
 */
#include "platform/rig/HumanBone.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hh {
namespace {

// Catches a bone added without a name; the parent table has no such check, and missing trailing
// entries would become nullopt.
static_assert(std::size(EnumNames<HumanBone>::values) == HumanBoneCount);

// Each bone's parent, in the enum's order.
constexpr std::array<std::optional<HumanBone>, HumanBoneCount> Parents = {
    std::nullopt,
    HumanBone::Pelvis,
    HumanBone::Spine,
    HumanBone::Chest,
    HumanBone::Chest,
    HumanBone::LeftUpperArm,
    HumanBone::LeftLowerArm,
    HumanBone::Chest,
    HumanBone::RightUpperArm,
    HumanBone::RightLowerArm,
    HumanBone::Pelvis,
    HumanBone::LeftUpperLeg,
    HumanBone::LeftLowerLeg,
    HumanBone::Pelvis,
    HumanBone::RightUpperLeg,
    HumanBone::RightLowerLeg,
};

// Tests a child before its descendants and finishes that branch before the next sibling, so the
// first match in that order wins. The root itself is never tested.
Transform* FindByName(const Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->gameObject().name == name) return child;
        if (Transform* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
    return EnumNames<HumanBone>::values[static_cast<size_t>(bone)].first;
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
    // Matching is exact and case-sensitive; unknown names give nullopt.
    for (const auto& [boneName, bone] : EnumNames<HumanBone>::values) {
        if (boneName == name) return bone;
    }
    return std::nullopt;
}

std::optional<HumanBone> HumanBoneParent(HumanBone bone) {
    return Parents[static_cast<size_t>(bone)];
}

Transform* FindHumanBone(const Transform& root, HumanBone bone) {
    return FindByName(root, HumanBoneName(bone));
}

}  // namespace hh
