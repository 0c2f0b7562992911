#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class Graphic;

// One pointer (the mouse or a finger) as the event system follows it.
struct PointerEventData {
    int pointerId = -1;  // -1: the mouse; fingers from 0
    Vector2 position{0};
    Vector2 delta{0};
    Vector2 pressPosition{0};
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the element that was hit
    Ref<GameObject> pointerDrag;      // the object that takes drags of this press
};

// Routes pointer presses to the UI before each frame's Update (after the input system has read
// the devices): a press goes to the topmost raycast-target graphic under it (the last drawn), and
// from there to its handlers (see PointerHandlers.h). Fingers are followed when there are any,
// the mouse's primary button otherwise. Canvases are fitted to the screen and laid out first.
class EventSystem : public EngineSystem {
public:
    void BeforeUpdate() override;

    // The topmost raycast-target graphic under a screen point, or null.
    static Graphic* Raycast(const Vector2& screen);
    // True when the mouse or a finger is over a raycast-target graphic.
    static bool IsPointerOverGameObject();
    // The pointer whose event is being sent (an idle pointer outside a handler).
    static const PointerEventData& CurrentPointer();

private:
    void Press(PointerEventData& pointer);
    void Move(PointerEventData& pointer, const Vector2& position);
    void Release(PointerEventData& pointer, bool cancelled);
    PointerEventData* Find(int pointerId);
    void Follow(int pointerId, const Vector2& pressedAt, const Vector2& position, bool pressed, bool released,
                bool cancelled);

    // The pointers pressed now, in the order they landed; a release keeps the list's storage.
    std::vector<PointerEventData> pointers;
};

}  // namespace hh
