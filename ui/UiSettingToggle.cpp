#include "ui/UiSettingToggle.h"

#include "framework/SaveData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void UiSettingToggle::Awake() {
    hh::Ref<UiSettingToggle> self = this;
    hh::Button* button = gameObject().GetComponent<hh::Button>();
    if (!button) throw hh::MissingReferenceError("UiSettingToggle needs a Button on its object");
    button->onClick.AddListener([self] { self->Toggle(); });
}

void UiSettingToggle::OnEnable() {
    Show();
}

bool UiSettingToggle::IsOn() const {
    return SaveData::Instance().GetSettingState(setting) == 1;
}

void UiSettingToggle::Toggle() {
    SaveData::Instance().SaveSettingState(setting, IsOn() ? 0 : 1);
    Show();
}

void UiSettingToggle::Show() {
    bool on = IsOn();
    track->color = on ? onColor : offColor;
    knob->SetAnchoredPosition({on ? knobTravel : -knobTravel, 0});
    stateText->text = on ? "ON" : "OFF";
}

void UiSettingToggle::Describe(hh::TypeBuilder<UiSettingToggle>& type) {
    type.Field("setting", &UiSettingToggle::setting)
        .Field("track", &UiSettingToggle::track)
        .Field("knob", &UiSettingToggle::knob)
        .Field("stateText", &UiSettingToggle::stateText)
        .Field("onColor", &UiSettingToggle::onColor)
        .Field("offColor", &UiSettingToggle::offColor)
        .Field("knobTravel", &UiSettingToggle::knobTravel)
        .Method("Toggle", &UiSettingToggle::Toggle);
}
