#pragma once

#include <string_view>

#include "framework/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {
class Animator;
class Joystick;
}  // namespace hh

// The joystick's deflection for the movement code, and the widget's deform animation scrubbed by it.
class JoystickData : public TarvuUtility::Singleton<JoystickData> {
public:
    static constexpr std::string_view deformerAnimName = "JoystickDeform";

    hh::Vector2 direction{0};
    float strength = 0;
    hh::Ref<hh::Joystick> joystick;
    hh::Ref<hh::Animator> joystickDeformAnimator;

    // Creation: the widget (here or above) and the deform controller (here or below), paused.
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The record that serves, or null while none has registered; unlike Instance() it makes none.
    // The joystick sits in the heads-up display, which is hidden until the round starts.
    static JoystickData* Serving() { return _instance.Get(); }

    // The deflection in world axes: (x, 0, y).
    hh::Vector3 GetMoveDirection() const { return {direction.x, 0, direction.y}; }
};
