#include "player/PlayerMove.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "player/JoystickData.h"
#include "player/Player.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerData.h"

namespace {

constexpr float turnRate = 120;
constexpr float animationSpeedScale = 0.25f;

}  // namespace

void PlayerMove::Describe(hh::TypeBuilder<PlayerMove>& type) {
    type.Field("normalspeed", &PlayerMove::normalspeed)
        .Field("heavyItemSpeed", &PlayerMove::heavyItemSpeed)
        .Field("lightItemSpeed", &PlayerMove::lightItemSpeed)
        .Method("DisableMovementInput", &PlayerMove::DisableMovementInput);
}

void PlayerMove::FixedUpdate() {
    PlayerData& data = *Player::Instance().data;
    // Before the joystick's record registers there is no deflection; a record made on demand
    // would find no widget and turn the real one into a duplicate.
    JoystickData* joystick = JoystickData::Serving();
    data.moveDirection = joystick ? joystick->GetMoveDirection() : hh::Vector3(0);
    moveForce = data.moveDirection * data.speedMultiplier * hh::Time::deltaTime;
    hh::Rigidbody& rb = *data.rb;
    rb.SetVelocity({moveForce.x, rb.Velocity().y, moveForce.z});
    data.walkSpeed = glm::length(rb.Velocity());
    // The grid-mode character runs on its own animation wrapper and has no PlayerAnimation.
    if (data.playerAnimation) data.playerAnimation->Walk(data.walkSpeed * animationSpeedScale);
}

void PlayerMove::Update() {
    hh::Vector3 direction = Player::Instance().data->moveDirection;
    if (glm::dot(direction, direction) < 9.9999994e-11f) return;
    hh::Quaternion target = hh::math::LookRotation(direction, hh::math::Up);
    float t = hh::math::Clamp01(hh::Time::deltaTime * turnRate);
    hh::Quaternion current = transform().Rotation();
    // Normalised linear interpolation, the short way round.
    if (glm::dot(current, target) < 0) target = -target;
    transform().SetRotation(glm::normalize(current * (1 - t) + target * t));
}

float PlayerMove::GetSpeedLerpValue() const {
    float low = heavyItemSpeed * 0.1f, high = normalspeed;
    JoystickData* joystick = JoystickData::Serving();
    float value = Player::Instance().data->walkSpeed * (joystick ? joystick->strength : 0);
    if (low == high) return 0;
    return hh::math::Clamp01((value - low) / (high - low));
}
