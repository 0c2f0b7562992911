#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Button;
}

// The panel after a loss: try again.
class UiPanel_Lose : public hh::Behaviour {
public:
    hh::Ref<hh::Button> tryAgainBtn;

    // Before the first frame (the loss): try again goes through the level loader.
    void Start() override;

    static void Describe(hh::TypeBuilder<UiPanel_Lose>& type);
};
