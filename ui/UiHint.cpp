/*
 * Shows and hides a bubble, replaying its pop only when the text differs or the bubble was hidden.
 * Show can therefore be called every frame with the same text without restarting the animation.
 */
#include "ui/UiHint.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"

namespace {

constexpr float PopDuration = 0.25f;
constexpr float PopFrom = 0.8f;

}  // namespace

void UiHint::Show(const std::string& text) {
    hh::Text& line = label.Require();
    if (gameObject().ActiveSelf() && line.text == text) return;
    line.text = text;
    gameObject().SetActive(true);
    transform().SetLocalScale(hh::Vector3(PopFrom));
    hh::Tweens::Scale(transform(), 1, PopDuration).SetEase(hh::Ease::OutBack);
}

void UiHint::Hide() {
    if (gameObject().ActiveSelf()) gameObject().SetActive(false);
}

void UiHint::Describe(hh::TypeBuilder<UiHint>& type) {
    type.Field("label", &UiHint::label).Method("Hide", &UiHint::Hide);
}
