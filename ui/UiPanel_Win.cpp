/*
 * Prepares the win panel once, when it first starts: the joystick is hidden, the continue button
 * is bound, and the panel's transforms are shrunk to nothing and tweened back after a delay.
 */
#include "ui/UiPanel_Win.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"

namespace {

constexpr float PopDelay = 3;
constexpr float PopDuration = 0.5f;

}  // namespace

void UiPanel_Win::Start() {
    joystick->gameObject().SetActive(false);
    hh::Ref<UiPanel_Win> self = this;
    continueBtn->onClick.AddListener([self] { self->BtnContinue(); });
    for (hh::Transform* element : gameObject().GetComponentsInChildren<hh::Transform>()) {
        // Read before the scale is zeroed, so an element laid out at 1.2 grows back to 1.2 and not
        // to 1.
        hh::Vector3 scale = element->LocalScale();
        element->SetLocalScale(hh::Vector3(0));
        hh::Tweens::Scale(*element, scale, PopDuration).SetDelay(PopDelay);
    }
}

void UiPanel_Win::BtnContinue() {
    hh::SceneManager::LoadScene(hh::SceneManager::GetActiveScene().name);
}

void UiPanel_Win::Describe(hh::TypeBuilder<UiPanel_Win>& type) {
    type.Field("continueBtn", &UiPanel_Win::continueBtn)
        .Field("joystick", &UiPanel_Win::joystick)
        .Method("BtnContinue", &UiPanel_Win::BtnContinue);
}
