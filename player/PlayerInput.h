#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

// Raises the camera-relative joystick direction as an event; the movement does not use it.
class PlayerInput : public hh::Behaviour {
public:
    enum class InputType : int { Joystick = 0, Swipe = 1 };
    using GetDir = hh::Event<hh::Vector3>;

    InputType currentInputType = InputType::Joystick;
    GetDir OnPlayerInput;
};
