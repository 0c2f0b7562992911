#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Button;
}

// The settings window over the heads-up display. The round pauses while it is open.
class UiSettings : public hh::Behaviour {
public:
    hh::Ref<hh::GameObject> panel;
    hh::Ref<hh::Button> openBtn;
    hh::Ref<hh::Button> closeBtn;

    // Wires the open and close buttons.
    void Awake() override;
    // A scene load while the window is open leaves the clock running.
    void OnDestroy() override;

    void Open();
    void Close();

    static void Describe(hh::TypeBuilder<UiSettings>& type);

private:
    bool paused = false;
};
