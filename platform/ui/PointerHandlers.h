#pragma once

namespace hh {

// The pointer events a UI element's behaviours take part in. A behaviour derives from the
// interfaces of the events it handles; the same hooks exist on Behaviour, so one override serves
// both. The event system sends each event to the first object, from the element under the
// pointer up through its parents, that has an active and enabled handler of that event, and to
// every such handler on that object. `EventSystem::CurrentPointer()` holds the pointer's data
// during the call.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown() = 0;
};

// Sent to the object that took the press, when the pointer lifts (wherever it is then).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp() = 0;
};

// Sent when the pointer lifts over the same object it pressed.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick() = 0;
};

// Sent each frame the pressed pointer moves, to the object under the press that handles drags.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag() = 0;
};

}  // namespace hh
