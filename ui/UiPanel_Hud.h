#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Button;
class Text;
}  // namespace hh

// The heads-up display during the round: the currency counter and the way back.
class UiPanel_Hud : public hh::Behaviour {
public:
    hh::Ref<hh::Text> collectableTmp;
    // Bound in content.
    hh::Ref<hh::Button> settingsBtn;

    // The back key loads the first scene.
    void Update() override;

    // Loads the first scene.
    void BtnSettings();
    // Counts the counter from the number it shows to `newValue` over half a second, showing each
    // step rounded up.
    void UpdateMoneyText(int newValue);

    static void Describe(hh::TypeBuilder<UiPanel_Hud>& type);
};
