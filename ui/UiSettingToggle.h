#pragma once

#include "framework/PrefKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Image;
class RectTransform;
class Text;
}  // namespace hh

// An on/off switch for one stored setting (1 on, anything else off). A press on its button flips
// the stored state (the sound switch also mutes or unmutes the sound managers at once); the
// switch shows the stored state each time it is shown.
class UiSettingToggle : public hh::Behaviour {
public:
    PrefKeys::Setting setting = PrefKeys::Setting::Sound;
    hh::Ref<hh::Image> track;
    hh::Ref<hh::RectTransform> knob;
    hh::Ref<hh::Text> stateText;
    hh::Color onColor{0.30f, 0.78f, 0.35f, 1};
    hh::Color offColor{0.62f, 0.64f, 0.70f, 1};
    // The knob's distance from the track's centre.
    float knobTravel = 40;

    // Wires the button on this object.
    void Awake() override;
    // Shows the stored state.
    void OnEnable() override;

    bool IsOn() const;
    void Toggle();

    static void Describe(hh::TypeBuilder<UiSettingToggle>& type);

private:
    void Show();
};
