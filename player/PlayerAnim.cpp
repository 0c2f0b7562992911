/*
 * Feeds the body's speed to two animator parameters while the pointer is held and zeroes both on
 * the frame of release; the run state is a separate integer set by PlayerBrain.
 */
#include "player/PlayerAnim.h"

#include <glm/geometric.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerBrain.h"

namespace {

// A body speed of 3 gives a blend of 1, and nothing here caps higher speeds.
constexpr float runSpeedScale = 1.0f / 3.0f;

}  // namespace

void PlayerAnim::Awake() {
    _animator = GetComponent<hh::Animator>();
    runHash = hh::Animator::StringToHash("Move");
    walkSpeed = hh::Animator::StringToHash("WalkSpeed");
    runBlendHash = hh::Animator::StringToHash("RunBlend");
    pBrain = GetComponent<PlayerBrain>();
}

void PlayerAnim::Start() {
    SetRunAnimSpeed(0);
}

void PlayerAnim::Update() {
    if (hh::Input::GetMouseButton(0)) {
        // The full velocity counts, so vertical motion raises the blend too.
        SetRunAnimSpeed(glm::length(pBrain->rigidbody->Velocity()) * runSpeedScale);
    } else if (hh::Input::GetMouseButtonUp(0)) {
        SetRunAnimSpeed(0);
    }
}

void PlayerAnim::SetRunAnimSpeed(float speed) {
    _animator->SetFloat(runBlendHash, speed);
    _animator->SetFloat(walkSpeed, speed);
}

void PlayerAnim::ControlRunAnim(int run) {
    _animator->SetInteger(runHash, run);
}
