/*
 * Draws and flips one saved on/off setting. The component holds no state of its own: IsOn asks the
 * save data, Toggle writes the opposite and Show redraws from what was saved. Showing again on
 * each enable picks up changes made while the toggle was hidden.
 */
#include "ui/UiSettingToggle.h"

#include "audio/SfxManager.h"
#include "framework/SaveData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr float StateShift = 0.55f;

}  // namespace

void UiSettingToggle::Awake() {
    hh::Ref<UiSettingToggle> self = this;
    hh::Button* button = gameObject().GetComponent<hh::Button>();
    // Fails at creation with a clear message, since without a button nothing here would lead to
    // Toggle.
    if (!button) throw hh::MissingReferenceError("UiSettingToggle needs a Button on its object");
    button->onClick.AddListener([self] { self->Toggle(); });
}

void UiSettingToggle::OnEnable() {
    Show();
}

bool UiSettingToggle::IsOn() const {
    // Any stored value other than 1 counts as off, so the next toggle writes 1.
    return SaveData::Instance().GetSettingState(setting) == 1;
}

void UiSettingToggle::Toggle() {
    SaveData::Instance().SaveSettingState(setting, IsOn() ? 0 : 1);
    Show();
    // The mixer reads the sound setting when the scene starts; a change is heard at once.
    if (setting != PrefKeys::Setting::Sound) return;
    // IsOn is asked again after the save, so it passes on the new state.
    for (SfxManager* sounds : hh::FindObjectsOfType<SfxManager>()) sounds->RestrictSounds(IsOn());
}

void UiSettingToggle::Show() {
    bool on = IsOn();
    track->color = on ? onColor : offColor;
    float side = on ? 1.0f : -1.0f;
    knob->SetAnchoredPosition({side * knobTravel, 0});
    // The word sits in the half of the track the knob leaves free.
    stateText->text = on ? "ON" : "OFF";
    // With a knobTravel of 40, on puts the knob at 40 and the word at -22; off mirrors both.
    stateText->rectTransform().SetAnchoredPosition({-side * knobTravel * StateShift, 0});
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
