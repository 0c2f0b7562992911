/*
 * Picks a field of view from the player's speed each frame and eases the lens toward it. The
 * player, its data and its rigidbody must exist by the first Update.
 */
#include "camera/PlayerMoveCameraZoom.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "player/PlayerData.h"

namespace {
constexpr float standingView = 50;
constexpr float runningView = 60;
constexpr float runningSpeed = 0.1f;  // strictly above this the player runs
}  // namespace

void PlayerMoveCameraZoom::Start() {
    camera = GetComponent<hh::VirtualCamera>();
    camera->lens.fieldOfView = standingView;
}

void PlayerMoveCameraZoom::Update() {
    float speed = glm::length(Player::Instance().data->rb->Velocity());
    float goal = speed > runningSpeed ? runningView : standingView;
    float t = std::clamp(hh::Time::deltaTime, 0.0f, 1.0f);
    // A reference, so the step writes straight into the lens. Going from 50 to 60 at 60 frames per
    // second, the first step adds about 0.17.
    float& view = camera->lens.fieldOfView;
    view += (goal - view) * t;
}

void PlayerMoveCameraZoom::Describe(hh::TypeBuilder<PlayerMoveCameraZoom>& type) {
    type.Field("height", &PlayerMoveCameraZoom::height);
}
