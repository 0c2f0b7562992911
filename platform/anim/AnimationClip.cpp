/*
 * Computes poses from formulas instead of stored keyframes: a time and the current parameters go
 * in, and per-bone offsets from the rest pose come out. Sample wraps or clamps the time and hands
 * it to one of the Sample functions, which mark the channels they write as set. BlendPose later
 * reads those marks to mix poses, so a channel left unset lets whatever lies beneath it show
 * through. A move clip uses the same blend internally to mix idle with the run cycle. Sample does
 * not clear its output, so callers pass in a fresh Pose.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorParameters.h"

namespace hh {
namespace {

constexpr float TwoPi = 6.2831853f;

// Rest pose convention: bones are unrotated, limbs hang along -Y, the rig faces +Z. A negative X
// angle swings a hanging limb forward; a positive Z angle moves it toward +X.
void Rotate(Pose& pose, HumanBone bone, const Vector3& euler) {
    // Leaves offset and scale alone, so a channel written only through here turns without moving.
    PoseChannel& channel = pose[static_cast<size_t>(bone)];
    channel.rotation = math::Euler(euler);
    channel.set = true;
}

// One breath per cycle. At phase 0.25 breath is 1: the spine tilts 1.5, the head counters with -1
// and the arms stand out at -7 and 7.
void SampleIdle(float phase, Pose& pose) {
    float breath = std::sin(phase * TwoPi);
    Rotate(pose, HumanBone::Spine, {1.5f * breath, 0, 0});
    Rotate(pose, HumanBone::Chest, {1.0f * breath, 0, 0});
    Rotate(pose, HumanBone::Head, {-1.0f * breath, 0, 0});
    Rotate(pose, HumanBone::LeftUpperArm, {0, 0, -5 - 2 * breath});
    Rotate(pose, HumanBone::RightUpperArm, {0, 0, 5 + 2 * breath});
    Rotate(pose, HumanBone::LeftLowerArm, {-8, 0, 0});
    Rotate(pose, HumanBone::RightLowerArm, {-8, 0, 0});
}

void SampleRun(float phase, Pose& pose) {
    float swing = std::sin(phase * TwoPi);
    // A quarter cycle ahead of swing, so a knee bends while its thigh passes through the middle.
    // At phase 0 the left knee is at 70 and the right at 10; at phase 0.5 they trade places.
    float leftLift = std::max(0.0f, std::sin(phase * TwoPi + TwoPi / 4));
    float rightLift = std::max(0.0f, -std::sin(phase * TwoPi + TwoPi / 4));
    Rotate(pose, HumanBone::LeftUpperLeg, {-35 * swing, 0, 0});
    Rotate(pose, HumanBone::RightUpperLeg, {35 * swing, 0, 0});
    Rotate(pose, HumanBone::LeftLowerLeg, {10 + 60 * leftLift, 0, 0});
    Rotate(pose, HumanBone::RightLowerLeg, {10 + 60 * rightLift, 0, 0});
    Rotate(pose, HumanBone::LeftFoot, {-10 * swing, 0, 0});
    Rotate(pose, HumanBone::RightFoot, {10 * swing, 0, 0});
    // Arms swing against the leg of the same side: at phase 0.25 the left thigh is at -35 and the
    // left upper arm at 40.
    Rotate(pose, HumanBone::LeftUpperArm, {40 * swing, 0, -8});
    Rotate(pose, HumanBone::RightUpperArm, {-40 * swing, 0, 8});
    Rotate(pose, HumanBone::LeftLowerArm, {-50, 0, 0});
    Rotate(pose, HumanBone::RightLowerArm, {-50, 0, 0});
    Rotate(pose, HumanBone::Spine, {8, 6 * swing, 0});
    Rotate(pose, HumanBone::Chest, {2, 4 * swing, 0});
    Rotate(pose, HumanBone::Head, {-8, -8 * swing, 0});
    PoseChannel& pelvis = pose[static_cast<size_t>(HumanBone::Pelvis)];
    // The absolute cosine peaks twice per cycle, once for each step, so the pelvis moves between
    // -0.03 and 0.01 around its rest height.
    pelvis.offset = {0, 0.04f * std::abs(std::cos(phase * TwoPi)) - 0.03f, 0};
    pelvis.rotation = math::Euler(0, -5 * swing, 0);
    pelvis.set = true;
}

// A still pose that leaves the legs and torso unset, so as an overlay it keeps the lower layer's
// run or idle there.
void SampleCarry(Pose& pose) {
    Rotate(pose, HumanBone::LeftUpperArm, {-70, 0, 10});
    Rotate(pose, HumanBone::RightUpperArm, {-70, 0, -10});
    Rotate(pose, HumanBone::LeftLowerArm, {-30, 0, 0});
    Rotate(pose, HumanBone::RightLowerArm, {-30, 0, 0});
    Rotate(pose, HumanBone::LeftHand, {0, 0, 0});
    Rotate(pose, HumanBone::RightHand, {0, 0, 0});
}

// The joystick widget stretches along its right axis as the deflection grows.
void SampleJoystickDeform(float t, Pose& pose) {
    PoseChannel& self = pose[SelfTarget];
    self.scale = {1 + 0.35f * t, 1 - 0.2f * t, 1};
    self.set = true;
}

}  // namespace

// Matching is case-sensitive. ReadClip lists the same names in its error text, so a new kind has
// to be added in both places.
std::optional<ClipKind> AnimationClip::KindFromName(std::string_view name) {
    if (name == "idle") return ClipKind::Idle;
    if (name == "move") return ClipKind::Move;
    if (name == "carry") return ClipKind::Carry;
    if (name == "joystickDeform") return ClipKind::JoystickDeform;
    return std::nullopt;
}

float AnimationClip::DefaultLength(ClipKind kind) {
    switch (kind) {
        case ClipKind::Idle:
            return 3;
        case ClipKind::Move:
            return 0.7f;
        case ClipKind::Carry:
            return 1;
        case ClipKind::JoystickDeform:
            return 1;
    }
    return 1;
}

float AnimationClip::MotionWeight(const AnimatorParameters& parameters) const {
    // Besides exempting the other kinds, this keeps a zero fullSpeed out of the division. With a
    // parameter of 2 and a fullSpeed of 4 the weight is 0.5.
    if (kind != ClipKind::Move || fullSpeed <= 0) return 1;
    return math::Clamp01(parameters.Value(blendParameter) / fullSpeed);
}

float AnimationClip::Rate(const AnimatorParameters& parameters) const {
    if (kind != ClipKind::Move) return 1;
    float speed = fullSpeed > 0 ? parameters.Value(blendParameter) / fullSpeed : 1;
    // Standing still breathes slowly; past full speed the legs turn over faster.
    return math::Lerp(0.25f, 1, speed) * std::max(1.0f, std::min(speed, 3.0f));
}

void AnimationClip::Sample(float normalizedTime, const AnimatorParameters& parameters, Pose& out) const {
    // Looping time keeps its fraction, so 2.3 becomes 0.3 and -0.25 becomes 0.75. A clip that does
    // not loop holds its first or last pose outside 0 to 1.
    float t = loop ? normalizedTime - std::floor(normalizedTime) : math::Clamp01(normalizedTime);
    switch (kind) {
        case ClipKind::Idle:
            SampleIdle(t, out);
            return;
        case ClipKind::Carry:
            SampleCarry(out);
            return;
        case ClipKind::JoystickDeform:
            SampleJoystickDeform(t, out);
            return;
        case ClipKind::Move: {
            // The run gets a pose of its own because BlendPose needs both sides. Idle leaves the
            // legs unset, so they blend from rest into the run.
            Pose run;
            SampleIdle(t, out);
            SampleRun(t, run);
            BlendPose(out, run, MotionWeight(parameters));
            return;
        }
    }
}

void BlendPose(Pose& from, const Pose& to, float weight, const std::array<bool, PoseTargetCount>* mask) {
    weight = math::Clamp01(weight);
    for (size_t i = 0; i < from.size(); ++i) {
        // Skipped channels keep the value and the set flag they had in `from`. A null mask lets
        // every target through.
        if (!to[i].set || (mask && !(*mask)[i])) continue;
        PoseChannel& a = from[i];
        const PoseChannel& b = to[i];
        a.rotation = math::Slerp(a.rotation, b.rotation, weight);
        a.offset = glm::mix(a.offset, b.offset, weight);
        a.scale = glm::mix(a.scale, b.scale, weight);
        a.set = true;
    }
}

}  // namespace hh
