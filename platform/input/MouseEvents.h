#pragma once

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

// Sends the mouse events of scene objects under the pointer, before each frame's Update (after
// the input system): OnMouseDown when the primary button (or the first finger) goes down over an
// object, OnMouseUp to that object when it goes up, and to IMouseHandler behaviours Enter, Over,
// Exit, Drag and UpAsButton. Events go to every active, enabled behaviour on the object. Which
// object is under a screen point is the picker's answer: by default the object of the first
// collider (triggers included) on the main camera's ray through the point.
class MouseEvents : public EngineSystem {
public:
    using Picker = std::function<GameObject*(const Vector2& screen)>;

    // The object of the first collider on the main camera's ray through a screen point, or null.
    static GameObject* ColliderUnder(const Vector2& screen);

    void SetPicker(Picker value) { picker = std::move(value); }
    void BeforeUpdate() override;

private:
    Picker picker = ColliderUnder;
    Ref<GameObject> over;
    Ref<GameObject> pressed;
};

}  // namespace hh
