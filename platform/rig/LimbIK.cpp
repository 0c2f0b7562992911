/*
 * Bends a limb by the law of cosines so that its end bone lands on the target. Enabling hands the
 * component to the RigSystem and disabling takes it back. A solve starts from the bones' current
 * world pose and carries nothing over but the bone references. It turns the upper bone first, then
 * aims the lower one from where that turn has left it.
 */
#include "platform/rig/LimbIK.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/rig/RigSystem.h"

namespace hh {

void LimbIK::Describe(TypeBuilder<LimbIK>& type) {
    type.Field("limb", &LimbIK::limb)
        .Field("target", &LimbIK::target)
        .Field("positionWeight", &LimbIK::positionWeight)
        .Field("rotationWeight", &LimbIK::rotationWeight)
        .Field("bone1", &LimbIK::bone1)
        .Field("bone2", &LimbIK::bone2)
        .Field("bone3", &LimbIK::bone3);
}

void LimbIK::OnEnable() {
    if (auto* system = Engine::Get().GetSystem<RigSystem>()) system->Add(*this);
}

void LimbIK::OnDisable() {
    if (auto* system = Engine::Get().GetSystem<RigSystem>()) system->Remove(*this);
}

bool LimbIK::FindBones() {
    // Otherwise all three are looked up again, replacing those that were set.
    if (bone1 && bone2 && bone3) return true;
    auto lower = HumanBoneParent(limb);
    auto upper = lower ? HumanBoneParent(*lower) : std::nullopt;
    if (!upper) return false;
    Transform& root = transform().Root();
    bone1 = FindHumanBone(root, *upper);
    bone2 = FindHumanBone(root, *lower);
    bone3 = FindHumanBone(root, limb);
    return bone1 && bone2 && bone3;
}

void LimbIK::Solve() {
    if (!target || !FindBones()) return;
    float weight = math::Clamp01(positionWeight);
    Vector3 a = bone1->Position(), b = bone2->Position(), c = bone3->Position();
    float upperLength = glm::length(b - a), lowerLength = glm::length(c - b);
    // The weight moves the goal, not the rotations: at 0.5 the end bone heads halfway from its
    // current place to the target.
    Vector3 goal = glm::mix(c, target->Position(), weight);
    Vector3 toGoal = goal - a;
    float distance = glm::length(toGoal);
    if (upperLength < 1e-5f || lowerLength < 1e-5f || distance < 1e-5f) return;
    Vector3 direction = toGoal / distance;

    // The limb bends in the plane it bends in now; a straight limb bends about the rig's right axis.
    Vector3 normal = glm::cross(c - a, b - a);
    if (glm::length(normal) < 1e-6f * upperLength * lowerLength)
        normal = bone1->Parent() ? bone1->Parent()->Right() : math::Right;
    // Perpendicular to the goal's direction, on the side where the middle joint already is, so the
    // limb doesn't flip over.
    Vector3 bend = math::Normalized(glm::cross(glm::normalize(normal), direction));
    if (glm::length(bend) < 0.5f) bend = math::Normalized(glm::cross(math::Right, direction));

    // Lengths 0.3 and 0.25 with a goal 0.8 away give a reach of 0.55, a cosine of 1 and so a
    // straight limb.
    float reach =
        std::clamp(distance, std::abs(upperLength - lowerLength) + 1e-4f, upperLength + lowerLength);
    float cosUpper = std::clamp(
        (upperLength * upperLength + reach * reach - lowerLength * lowerLength) / (2 * upperLength * reach),
        -1.0f, 1.0f);
    float sinUpper = std::sqrt(1 - cosUpper * cosUpper);
    Vector3 elbow = a + upperLength * (cosUpper * direction + sinUpper * bend);

    bone1->SetRotation(math::FromToRotation(b - a, elbow - a) * bone1->Rotation());
    // Read again because turning the upper bone has moved both bones below it.
    Vector3 elbowNow = bone2->Position();
    Vector3 end = a + direction * reach;
    bone2->SetRotation(math::FromToRotation(bone3->Position() - elbowNow, end - elbowNow) *
                       bone2->Rotation());
    if (rotationWeight > 0)
        bone3->SetRotation(math::Slerp(bone3->Rotation(), target->Rotation(), rotationWeight));
}

}  // namespace hh
