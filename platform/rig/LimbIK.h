#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/rig/HumanBone.h"

namespace hh {

class Transform;

// Analytic two-bone IK: turns the limb's upper and lower bones so that its end bone reaches the
// target (as far as the limb is long, straight toward it beyond). Solved each frame after the
// animation, while enabled and with a target.
class LimbIK : public Behaviour {
public:
    // The limb's end bone; the two bones above it are found on the rig by name.
    HumanBone limb = HumanBone::LeftHand;
    Ref<Transform> target;
    float positionWeight = 1;
    // How much the end bone also takes the target's rotation.
    float rotationWeight = 0;
    // Bones used instead of those found by `limb` when all three are set.
    Ref<Transform> bone1, bone2, bone3;

    static void Describe(TypeBuilder<LimbIK>& type);

    void OnEnable() override;
    void OnDisable() override;

    // One solve from the bones' current pose.
    void Solve();

private:
    bool FindBones();
};

}  // namespace hh
