#include "player/PlayerMove.h"

#include <glm/geometric.hpp>

#include "heist/PlayerTaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/JoystickData.h"
#include "player/Player.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerData.h"

namespace {

constexpr float turnRate = 120;
constexpr float animationSpeedScale = 0.25f;
// How far above and below the feet the floor is looked for.
constexpr float floorProbe = 0.15f;

}  // namespace

void PlayerMove::Describe(hh::TypeBuilder<PlayerMove>& type) {
    type.Field("normalspeed", &PlayerMove::normalspeed)
        .Field("heavyItemSpeed", &PlayerMove::heavyItemSpeed)
        .Field("lightItemSpeed", &PlayerMove::lightItemSpeed)
        .Field("fallDepth", &PlayerMove::fallDepth)
        .Method("DisableMovementInput", &PlayerMove::DisableMovementInput);
}

void PlayerMove::Start() {
    startPosition = Player::Instance().transform().Position();
}

void PlayerMove::FixedUpdate() {
    PlayerData& data = *Player::Instance().data;
    hh::Rigidbody& rb = *data.rb;
    HoldHeight(data);
    if (rb.transform().Position().y < startPosition.y - fallDepth) {
        // Off the edge of the level: back at the start, at rest, rather than falling for ever.
        hh::Debug::Log("The player fell off the level; back at the start");
        rb.transform().SetPosition(startPosition);
        rb.SetVelocity(hh::Vector3(0));
    }
    // Before the joystick's record registers there is no deflection; a record made on demand
    // would find no widget and turn the real one into a duplicate.
    JoystickData* joystick = JoystickData::Serving();
    data.moveDirection = joystick ? joystick->GetMoveDirection() : hh::Vector3(0);
    moveForce = data.moveDirection * data.speedMultiplier * hh::Time::deltaTime;
    rb.SetVelocity({moveForce.x, rb.Velocity().y, moveForce.z});
    data.walkSpeed = glm::length(rb.Velocity());
    // The grid-mode character runs on its own animation wrapper and has no PlayerAnimation.
    if (data.playerAnimation) data.playerAnimation->Walk(data.walkSpeed * animationSpeedScale);
}

void PlayerMove::HoldHeight(PlayerData& data) {
    hh::Rigidbody& rb = *data.rb;
    hh::Vector3 feet = rb.transform().Position();
    hh::RaycastHit floor;
    bool onFloor =
        hh::Physics::Raycast(feet + hh::math::Up * floorProbe, -hh::math::Up, floor, 2 * floorProbe,
                             hh::Physics::CollisionMask(rb.gameObject().layer), false);
    bool hold = data.taker && data.taker->pickedUp && onFloor;
    uint32_t flags = hold ? rb.constraints | hh::FreezePositionY : rb.constraints & ~hh::FreezePositionY;
    rb.constraints = hh::RigidbodyConstraints(flags);
}

void PlayerMove::Update() {
    PlayerData& data = *Player::Instance().data;
    hh::Vector3 direction = data.moveDirection;
    if (glm::dot(direction, direction) < 9.9999994e-11f) return;
    hh::Quaternion target = hh::math::LookRotation(direction, hh::math::Up);
    float t = hh::math::Clamp01(hh::Time::deltaTime * turnRate);
    hh::Quaternion current = transform().Rotation();
    // Normalised linear interpolation, the short way round.
    if (glm::dot(current, target) < 0) target = -target;
    hh::Quaternion next = glm::normalize(current * (1 - t) + target * t);
    // A load swung into a wall in one frame would be pushed out and shove the character: it turns
    // as far as it fits, halfway, or not at all this frame.
    if (data.taker && !data.taker->LoadFits(next * glm::inverse(current))) {
        next = glm::normalize(current + next);
        if (!data.taker->LoadFits(next * glm::inverse(current))) return;
    }
    transform().SetRotation(next);
}

float PlayerMove::GetSpeedLerpValue() const {
    float low = heavyItemSpeed * 0.1f, high = normalspeed;
    JoystickData* joystick = JoystickData::Serving();
    float value = Player::Instance().data->walkSpeed * (joystick ? joystick->strength : 0);
    if (low == high) return 0;
    return hh::math::Clamp01((value - low) / (high - low));
}
