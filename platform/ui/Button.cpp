/*
 * Turns pointer events into a pressed flag, a graphic's tint and the click event, with handlers
 * showing a change at once and LateUpdate repeating it to pick up fields changed from outside.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace hh {

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedScale", &Button::pressedScale)
        .Field("onClick", &Button::onClick);
}

void Button::OnDisable() {
    // Forgets the press, so the button does not come back still pressed when enabled again.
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
    // Not being interactable outranks being pressed.
    graphic->SetTint(!interactable ? disabledColor : pressed ? pressedColor : normalColor);
}

}  // namespace hh
