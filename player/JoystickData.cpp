/*
 * Reads the joystick each update into a direction and a strength, turns its own object to match
 * and drives an animation by the strength.
 */
#include "player/JoystickData.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Joystick.h"

namespace {

// Caps the value handed to Play: a strength of 0.5 passes unchanged, 1 becomes 0.95.
constexpr float deformLimit = 0.95f;

}  // namespace

void JoystickData::Awake() {
    Singleton::Awake();
    joystick = GetComponentInParent<hh::Joystick>();
    joystickDeformAnimator = GetComponentInChildren<hh::Animator>();
    // Speed 0 leaves the pose to the Play call in Update.
    if (joystickDeformAnimator) joystickDeformAnimator->speed = 0;
}

void JoystickData::Update() {
    direction = {joystick->Horizontal(), joystick->Vertical()};
    // At rest there is no direction to turn to: the widget goes back to its unturned pose.
    if (direction == hh::Vector2(0)) {
        transform().SetRotation(hh::Quaternion(1, 0, 0, 0));
    } else {
        transform().SetRight({direction.x, direction.y, 0});
    }
    strength = glm::length(direction);
    if (joystickDeformAnimator)
        joystickDeformAnimator->Play(deformerAnimName, 0, std::min(strength, deformLimit));
}

void JoystickData::OnDisable() {
    // Update stops while disabled, so the last push would otherwise remain.
    direction = {0, 0};
}
