/*
 * Finds buttons by the method their click is bound to and taps elements through the input system's
 * script, without calling any click handler itself.
 */
#include "autoplay/ScreenTouch.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace hh;

ScriptedInput& ScreenTouch::Script() {
    return Engine::Get().GetSystem<InputSystem>()->Script();
}

Vector2 ScreenTouch::Centre(GameObject& element) {
    auto corners = RectTransform::Of(element).GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

void ScreenTouch::Tap(GameObject& element) {
    Script().Tap(Centre(element), 0, 0.05f);
}

Button* ScreenTouch::ButtonCalling(std::string_view method) {
    for (Button* button : FindObjectsOfType<Button>()) {
        if (!button->interactable || !button->gameObject().ActiveInHierarchy()) continue;
        for (const EventBinding& binding : button->onClick.bindings) {
            if (binding.method == method) return button;
        }
    }
    return nullptr;
}
