#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {
class Camera;
class Joystick;
class Transform;
}  // namespace hh

class PlayerInput;

// Reads the joystick as a direction on the ground, in world axes or, for a turned camera, along
// the camera's axes laid flat.
class JoystickInput : public hh::Behaviour {
public:
    hh::Ref<PlayerInput> playerInput;
    hh::Ref<hh::Joystick> joystick;
    hh::Ref<hh::Camera> mainCamera;
    hh::Vector3 currentInput{0};
    hh::Ref<hh::Transform> cameraTransform;
    std::function<void()> readFromJoystickAction;

    // Before the first frame: finds its parts and chooses the reading once, by the camera's yaw.
    void Start() override;
    void Update() override;

    float GetJoyStickMagnitude() const;

private:
    void ReadNormal();
    void ReadRotated();
};
