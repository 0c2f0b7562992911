#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandlers.h"

// A screen area whose first press starts the round; it then stays behind the heads-up display.
class UiTapToStart : public hh::Behaviour, public hh::IPointerDownHandler {
public:
    hh::Ref<hh::Transform> hud;

    // The first press: starts the round, moves under `hud` as its first child, removes itself.
    void OnPointerDown() override;

    static void Describe(hh::TypeBuilder<UiTapToStart>& type);
};
