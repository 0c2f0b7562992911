#pragma once

#include "platform/content/EventBinding.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/KeyCode.h"

// Forwards one key's press, hold and release to designer-bound events.
class KeyHandler : public hh::Behaviour {
public:
    hh::KeyCode key = hh::KeyCode::None;
    hh::BindableEvent onKeyDown;
    hh::BindableEvent onKey;
    hh::BindableEvent onKeyUp;

    static void Describe(hh::TypeBuilder<KeyHandler>& type);

    // Down, then held, then up, each when the key is in that state this frame.
    void Update() override;
};
