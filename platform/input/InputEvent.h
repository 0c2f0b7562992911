#pragma once

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace hh {

// One change of the input devices, from SDL or from a script; positions are pixels from the
// bottom-left of the screen.
struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        Wheel,
        FingerDown,
        FingerMove,
        FingerUp,
        ReleaseAll
    };

    Type type = Type::MouseMove;
    KeyCode key = KeyCode::None;
    int button = 0;  // 0 primary, 1 secondary, 2 middle
    int finger = 0;
    Vector2 position{0};
    float wheel = 0;
};

}  // namespace hh
