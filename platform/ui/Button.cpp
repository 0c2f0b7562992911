#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace hh {

void Button::OnAttached() {
    RectTransform::Of(gameObject());
}

void Button::OnDisable() {
    pressed = false;
    ShowState();
}

void Button::LateUpdate() {
    ShowState();
}

void Button::OnPointerDown() {
    pressed = true;
    ShowState();
}

void Button::OnPointerUp() {
    pressed = false;
    ShowState();
}

void Button::OnPointerClick() {
    if (interactable) onClick.Invoke();
}

void Button::ShowState() {
    Graphic* graphic = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
    if (!graphic) return;
    graphic->SetTint(!interactable ? disabledColor : pressed ? pressedColor : normalColor);
}

}  // namespace hh
