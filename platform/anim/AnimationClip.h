#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/rig/HumanBone.h"

namespace hh {

// What a clip may write: the rig's bones, then the animated object itself.
inline constexpr int SelfTarget = HumanBoneCount;
inline constexpr int PoseTargetCount = HumanBoneCount + 1;

// One target's pose relative to its rest pose: local rotation = rest * rotation, local position =
// rest + offset, local scale = rest * scale. Channels a clip leaves unset keep the rest pose.
struct PoseChannel {
    Quaternion rotation{1, 0, 0, 0};
    Vector3 offset{0};
    Vector3 scale{1};
    bool set = false;
};

using Pose = std::array<PoseChannel, PoseTargetCount>;

// Blends `to` into `from` by `weight` wherever `to` is set (an unset side counts as the rest pose).
void BlendPose(Pose& from, const Pose& to, float weight,
               const std::array<bool, PoseTargetCount>* mask = nullptr);

class AnimatorParameters;

// The procedural motions the rig knows. Clips are functions of normalised time; looping clips repeat.
enum class ClipKind { Idle, Move, Carry, JoystickDeform };

struct AnimationClip {
    ClipKind kind = ClipKind::Idle;
    float length = 1;  // seconds of one cycle at playback speed 1
    bool loop = true;
    // Move: the float parameter that blends idle (0) into the run cycle (at `fullSpeed` and above).
    int blendParameter = 0;
    float fullSpeed = 1;

    static std::optional<ClipKind> KindFromName(std::string_view name);
    static float DefaultLength(ClipKind kind);

    void Sample(float normalizedTime, const AnimatorParameters& parameters, Pose& out) const;
    // How fast the clip's own time runs for these parameters (the run cycle speeds up with speed).
    float Rate(const AnimatorParameters& parameters) const;
    // How much of the clip's own motion shows: a move clip's run cycle fades in with speed.
    float MotionWeight(const AnimatorParameters& parameters) const;
};

}  // namespace hh
