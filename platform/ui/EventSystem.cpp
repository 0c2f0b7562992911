/*
 * Turns touches or the mouse button into down, drag, up and click calls on the components under
 * the pointer. Each frame BeforeUpdate lays out the canvases, then Follow takes a pointer through
 * Press, Move and Release in that order. Press records which objects take the press and the drag,
 * and the later steps send to those objects even after the pointer has left them. Raycast finds
 * the graphic, FindHandler climbs from it to an object with the wanted interface, and Execute
 * makes the calls while `current` points at the pointer's record.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/FrameProfile.h"
#include "platform/core/ScratchLists.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace hh {

namespace {

// Set only while Execute runs handlers and null otherwise; it lets the static CurrentPointer
// answer without an EventSystem instance.
const PointerEventData* current = nullptr;

// A component that is not a Behaviour has no enabled state to check, so it counts as listening.
bool Listening(Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    return !behaviour || behaviour->IsActiveAndEnabled();
}

// A disabled handler does not count, so the search in FindHandler passes on to the parent instead
// of stopping at it.
template <class Handler>
bool HasHandler(GameObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsAlive() && dynamic_cast<Handler*>(component.get()) && Listening(*component))
            return true;
    }
    return false;
}

// The first object from `start` up through its parents that handles the event.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    // A null start skips the loop and gives null, which is how callers pass on a raycast that hit
    // nothing.
    for (GameObject* object = start; object; object = object->ParentObject()) {
        if (HasHandler<Handler>(*object)) return object;
    }
    return nullptr;
}

// Calls every handler on the object; handlers found first, so a handler may change the object.
template <class Handler, class F>
void Execute(GameObject* object, const PointerEventData& pointer, const char* method, F&& call) {
    if (!object) return;
    static ScratchLists<Ref<Component>> lists;
    auto handlers = ScratchLists<Ref<Component>>::Borrowed(lists);
    for (const auto& component : object->Components()) {
        if (component->IsAlive() && dynamic_cast<Handler*>(component.get()))
            handlers->emplace_back(component.get());
    }
    // Saved and put back, so a handler that sets off another event finds its own pointer again
    // once the inner Execute is done.
    const PointerEventData* outer = current;
    current = &pointer;
    for (const auto& handler : *handlers) {
        Component* component = handler.Get();
        // Checked again just before the call, because an earlier handler may have destroyed or
        // disabled this one.
        if (!component || !Listening(*component)) continue;
        // The cast cannot give null here: only components that passed the same cast were
        // collected.
        Engine::Guard(component, method, [&] { call(*dynamic_cast<Handler*>(component)); });
    }
    current = outer;
}

// Walks in drawing order, an object before its children, and overwrites `hit` with each match, so
// the graphic drawn last remains. ActiveSelf is enough because the walk starts at an active root
// and has already turned back at inactive parents.
void RaycastUnder(GameObject& object, const Vector2& screen, Graphic*& hit) {
    if (!object.ActiveSelf()) return;
    object.ForEachComponent<Graphic>([&](Graphic& graphic) {
        if (graphic.raycastTarget && graphic.IsEnabled() &&
            graphic.rectTransform().ContainsScreenPoint(screen))
            hit = &graphic;
    });
    for (size_t i = 0; i < object.ChildCount(); ++i) RaycastUnder(object.ChildObject(i), screen, hit);
}

}  // namespace

Graphic* EventSystem::Raycast(const Vector2& screen) {
    Graphic* hit = nullptr;
    // `hit` carries over from one canvas to the next, so a canvas drawn later wins over one drawn
    // earlier.
    for (Canvas* canvas : Canvas::RootCanvases()) RaycastUnder(canvas->gameObject(), screen, hit);
    return hit;
}

bool EventSystem::IsPointerOverGameObject() {
    if (Input::TouchCount() > 0) {
        for (const Touch& touch : Input::Touches()) {
            if (Raycast(touch.position)) return true;
        }
        return false;
    }
    return Raycast(Vector2(Input::MousePosition())) != nullptr;
}

// Inside a handler this refers to the record in `pointers`, which Follow erases after the release;
// copy what is needed for longer.
const PointerEventData& EventSystem::CurrentPointer() {
    static const PointerEventData idle;
    return current ? *current : idle;
}

void EventSystem::BeforeUpdate() {
    FrameProfile::Scope profile(FramePhase::UI);
    // Layout comes before the raycasts, which test against the rectangles it produces.
    Canvas::ForceUpdateCanvases();
    if (Input::TouchCount() > 0) {
        for (const Touch& touch : Input::Touches()) {
            // A finger that landed this frame has moved by its delta since it landed.
            Follow(touch.fingerId, touch.position - touch.deltaPosition, touch.position,
                   touch.phase == TouchPhase::Began,
                   touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled,
                   touch.phase == TouchPhase::Canceled);
        }
        return;
    }
    Follow(-1, Input::MousePressPosition(), Vector2(Input::MousePosition()), Input::GetMouseButtonDown(0),
           Input::GetMouseButtonUp(0), false);
}

PointerEventData* EventSystem::Find(int pointerId) {
    auto found = std::ranges::find(pointers, pointerId, &PointerEventData::pointerId);
    return found == pointers.end() ? nullptr : &*found;
}

void EventSystem::Follow(int pointerId, const Vector2& pressedAt, const Vector2& position, bool pressed,
                         bool released, bool cancelled) {
    // A press and a move read in one frame arrive as the press where it landed, then the move.
    if (pressed) {
        // A record still held under this id is reused, so ids stay unique in the list and Find has
        // one answer.
        PointerEventData* landed = Find(pointerId);
        PointerEventData& pointer = landed ? *landed : pointers.emplace_back();
        pointer = PointerEventData{};
        pointer.pointerId = pointerId;
        // A press at (100, 50) read together with a position of (120, 50) is hit-tested at 100;
        // Move then sends a drag with a delta of 20.
        pointer.position = pointer.pressPosition = pressedAt;
        Press(pointer);
    }
    // Handlers add or drop no pointers, so the record stays where it is until it is erased here.
    PointerEventData* pointer = Find(pointerId);
    // No record means no press is being followed, as with a mouse that only hovers.
    if (!pointer) return;
    // Moving first delivers the last drag and gives Release the final position for its click test.
    Move(*pointer, position);
    if (!released) return;
    Release(*pointer, cancelled);
    std::erase_if(pointers, [pointerId](const PointerEventData& p) { return p.pointerId == pointerId; });
}

void EventSystem::Press(PointerEventData& pointer) {
    Graphic* hit = Raycast(pointer.position);
    GameObject* over = hit ? &hit->gameObject() : nullptr;
    // The searches start at the same graphic but may end at different objects: a button inside a
    // draggable list can take the press while the list takes the drag.
    GameObject* downHandler = FindHandler<IPointerDownHandler>(over);
    pointer.rawPointerPress = over;
    // Without a down handler the nearest click handler takes the press, so that Release has an
    // object to compare with.
    pointer.pointerPress = downHandler ? downHandler : FindHandler<IPointerClickHandler>(over);
    pointer.pointerDrag = FindHandler<IDragHandler>(over);
    Execute<IPointerDownHandler>(downHandler, pointer, "OnPointerDown",
                                 [](IPointerDownHandler& handler) { handler.OnPointerDown(); });
}

void EventSystem::Move(PointerEventData& pointer, const Vector2& position) {
    pointer.delta = position - pointer.position;
    pointer.position = position;
    // The delta and position are stored even when the pointer rests; only the drag call is left
    // out.
    if (pointer.delta == Vector2(0)) return;
    Execute<IDragHandler>(pointer.pointerDrag.Get(), pointer, "OnDrag",
                          [](IDragHandler& handler) { handler.OnDrag(); });
}

void EventSystem::Release(PointerEventData& pointer, bool cancelled) {
    GameObject* pressed = pointer.pointerPress.Get();
    // The up call is sent for a cancelled press as well, so a handler can undo what it did on the
    // down call; only the click is withheld.
    Execute<IPointerUpHandler>(pressed, pointer, "OnPointerUp",
                               [](IPointerUpHandler& handler) { handler.OnPointerUp(); });
    if (cancelled || !pressed) return;
    Graphic* hit = Raycast(pointer.position);
    // A click needs the release to lead to the object that took the press. Sliding off a button
    // and letting go therefore sends up but no click, while coming back before letting go still
    // clicks.
    if (FindHandler<IPointerClickHandler>(hit ? &hit->gameObject() : nullptr) != pressed) return;
    Execute<IPointerClickHandler>(pressed, pointer, "OnPointerClick",
                                  [](IPointerClickHandler& handler) { handler.OnPointerClick(); });
}

}  // namespace hh
