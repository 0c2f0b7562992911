/*
 * The joystick's two axes become one ground vector each frame, stored in currentInput and passed
 * on to listeners of the PlayerInput on the same object. Start chooses one of two readers, and
 * Update runs that reader before it raises the event, so listeners get this frame's value.
 */
#include "player/JoystickInput.h"

#include <glm/geometric.hpp>

#include "framework/FxService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerInput.h"

void JoystickInput::Start() {
    joystick = hh::FindObjectOfType<hh::Joystick>(true);
    mainCamera = FxService::Instance->mainCamera;
    playerInput = GetComponent<PlayerInput>();
    cameraTransform = &mainCamera->transform();
    // The yaw is compared once, so a camera turned later keeps the reader chosen here.
    if (cameraTransform->EulerAngles().y == 0) {
        readFromJoystickAction = [this] { ReadNormal(); };
    } else {
        readFromJoystickAction = [this] { ReadRotated(); };
    }
}

void JoystickInput::Update() {
    if (readFromJoystickAction) readFromJoystickAction();
    if (playerInput && playerInput->OnPlayerInput.ListenerCount() > 0)
        playerInput->OnPlayerInput.Invoke(currentInput);
}

float JoystickInput::GetJoyStickMagnitude() const {
    return glm::length(currentInput);
}

void JoystickInput::ReadNormal() {
    currentInput = hh::math::Right * joystick->Horizontal() + hh::math::Forward * joystick->Vertical();
}

void JoystickInput::ReadRotated() {
    // The flattened axes are not normalised: with the camera pitched 60 degrees down, forward has
    // length 0.5, so a full upward push reads 0.5, not 1.
    hh::Vector3 right = hh::math::ProjectOnPlane(cameraTransform->Right(), hh::math::Up);
    hh::Vector3 forward = hh::math::ProjectOnPlane(cameraTransform->Forward(), hh::math::Up);
    currentInput = right * joystick->Horizontal() + forward * joystick->Vertical();
}
