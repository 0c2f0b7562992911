#pragma once

namespace hh {

// The pointer events of a scene object's collider beyond the press and release that every
// Behaviour has (OnMouseDown, OnMouseUp): a behaviour derives from this to receive them.
class IMouseHandler {
public:
    virtual ~IMouseHandler() = default;
    // The pointer came over the object's collider.
    virtual void OnMouseEnter() {}
    // Each frame the pointer is over it.
    virtual void OnMouseOver() {}
    // The pointer left it.
    virtual void OnMouseExit() {}
    // Each frame after the press that a press that started on it is held.
    virtual void OnMouseDrag() {}
    // A press that started on it ended over it.
    virtual void OnMouseUpAsButton() {}
};

}  // namespace hh
