#pragma once

#include "platform/content/EventBinding.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandlers.h"

namespace hh {

class Graphic;

// A pressable element: a click (press and release over it) raises `onClick` while it is
// interactable. While pressed it tints its target graphic with `pressedColor` and draws itself
// and its children at `pressedScale` round its pivot; when not interactable it shows
// `disabledColor`. The target graphic defaults to the graphic on the same object.
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.95f;
    // Content bindings first, then code listeners.
    BindableEvent onClick;

    static void Describe(TypeBuilder<Button>& type);

    void OnDisable() override;
    void LateUpdate() override;

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;

    // Pressed by a pointer that has not lifted yet.
    bool IsPressed() const { return pressed && interactable; }

private:
    void ShowState();

    bool pressed = false;
};

}  // namespace hh
