#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Button;
}

// The panel after a win; its elements grow in three seconds after it is first shown.
class UiPanel_Win : public hh::Behaviour {
public:
    hh::Ref<hh::Button> continueBtn;
    hh::Ref<hh::Transform> joystick;

    // Before the first frame (the win): hides the joystick, wires continue, starts the pop-in.
    void Start() override;

    // Reloads the active scene, which plays the next level.
    void BtnContinue();

    static void Describe(hh::TypeBuilder<UiPanel_Win>& type);
};
