/*
 * Leads back to the first scene and animates the currency counter. The label's text is the only
 * record of the number shown, so a new count starts from whatever is displayed at that moment.
 */
#include "ui/UiPanel_Hud.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

constexpr int FirstScene = 0;
constexpr float CountDuration = 0.5f;

}  // namespace

void UiPanel_Hud::Update() {
    if (hh::Input::GetKeyDown(hh::KeyCode::Escape)) BtnSettings();
}

void UiPanel_Hud::BtnSettings() {
    hh::SceneManager::LoadScene(FirstScene);
}

void UiPanel_Hud::UpdateMoneyText(int newValue) {
    hh::Text& label = collectableTmp.Require();
    int shown = 0;
    const std::string& text = label.text;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
    // The second test catches trailing characters: "12a" parses as 12 but stops before the end.
    if (error != std::errc() || end != text.data() + text.size()) {
        hh::Debug::LogError("UiPanel_Hud: the counter shows '{}', not a whole number", text);
        return;
    }
    hh::Ref<hh::Text> target = label;
    // Counting from 3 to 5, a value of 3.2 already shows 4, and the text stays a whole number that
    // the next call can parse.
    hh::Tweens::Float(
        static_cast<float>(shown), static_cast<float>(newValue), CountDuration,
        [target](float value) { target->text = std::to_string(static_cast<int>(std::ceil(value))); })
        .SetTarget(label);
}

void UiPanel_Hud::Describe(hh::TypeBuilder<UiPanel_Hud>& type) {
    type.Field("collectableTmp", &UiPanel_Hud::collectableTmp)
        .Field("settingsBtn", &UiPanel_Hud::settingsBtn)
        .Method("BtnSettings", &UiPanel_Hud::BtnSettings);
}
