#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

// The player's throw input in grid mode: a quick tap anywhere but on a button, or the throw
// button. A drag on the joystick is no tap: it lasts longer or moves farther.
class PlayerThrowInput : public hh::Behaviour {
public:
    // Longest press, in real seconds, and farthest move, in pixels, that still count as a tap.
    float tapDuration = 0.25f;
    float tapDistance = 24;

    static void Describe(hh::TypeBuilder<PlayerThrowInput>& type);

    void Update() override;

    // Bound to the throw button.
    void BtnThrow();

private:
    bool pressOnButton = false;
    double pressTime = 0;
    hh::Vector2 pressPosition{0};
};
