/*
 * Works out once a frame which object is under the pointer and sends the mouse events that follow
 * from it. `over` remembers the object from the frame before, so a change sends an exit and then
 * an enter; `pressed` remembers where a press began, so drags and the release go there wherever
 * the pointer is.
 */
#include "platform/input/MouseEvents.h"

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ScratchLists.h"
#include "platform/input/Input.h"
#include "platform/input/MouseHandler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace hh {

namespace {

// Calls `step` on every active, enabled behaviour of the object that is a T; found first, so a
// handler may change the object.
template <class T, class F>
void Send(GameObject* object, const char* method, F&& step) {
    // Callers pass what the references hold, which may be nothing.
    if (!object) return;
    static ScratchLists<Ref<Behaviour>> lists;
    auto receivers = ScratchLists<Ref<Behaviour>>::Borrowed(lists);
    for (const auto& component : object->Components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (behaviour && behaviour->IsAlive() && dynamic_cast<T*>(behaviour))
            receivers->emplace_back(behaviour);
    }
    for (const auto& receiver : *receivers) {
        Behaviour* behaviour = receiver.Get();
        // Checked again just before each call, since an earlier handler may have disabled or
        // destroyed this behaviour.
        if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
        Engine::Guard(behaviour, method, [&] { step(*dynamic_cast<T*>(behaviour)); });
    }
}

template <class F>
void SendHandler(GameObject* object, const char* method, F&& step) {
    Send<IMouseHandler>(object, method, std::forward<F>(step));
}

}  // namespace

GameObject* MouseEvents::ColliderUnder(const Vector2& screen) {
    Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    Vector3 origin, direction;
    camera->ScreenPointToRay(screen, origin, direction);
    RaycastHit hit;
    // The ray is only as long as the distance between the clip planes: planes at 1 and 100 give
    // 99.
    float reach = camera->farClipPlane - camera->nearClipPlane;
    if (!Physics::Raycast(origin, direction, hit, reach)) return nullptr;
    return hit.collider ? &hit.collider->gameObject() : nullptr;
}

void MouseEvents::BeforeUpdate() {
    if (!picker) return;
    GameObject* hit = picker(Vector2(Input::MousePosition()));
    if (hit != over.Get()) {
        // The exit goes out while `over` still names the old object, the enter after it names the
        // new one.
        SendHandler(over.Get(), "OnMouseExit", [](IMouseHandler& h) { h.OnMouseExit(); });
        over = hit;
        SendHandler(hit, "OnMouseEnter", [](IMouseHandler& h) { h.OnMouseEnter(); });
    }
    SendHandler(over.Get(), "OnMouseOver", [](IMouseHandler& h) { h.OnMouseOver(); });
    // The frame of the press sends no drag; drags start with the next one.
    if (Input::GetMouseButtonDown(0)) {
        pressed = over;
        Send<Behaviour>(pressed.Get(), "OnMouseDown", [](Behaviour& b) { b.OnMouseDown(); });
    } else if (Input::GetMouseButton(0)) {
        SendHandler(pressed.Get(), "OnMouseDrag", [](IMouseHandler& h) { h.OnMouseDrag(); });
    }
    // Tested apart from the press, so a press and release within one frame send both events.
    if (Input::GetMouseButtonUp(0) && pressed) {
        GameObject* released = pressed.Get();
        pressed.Reset();
        Send<Behaviour>(released, "OnMouseUp", [](Behaviour& b) { b.OnMouseUp(); });
        // Pressed on one object and let go over another, the first gets OnMouseUp and neither gets
        // OnMouseUpAsButton.
        if (released == over.Get()) {
            SendHandler(released, "OnMouseUpAsButton", [](IMouseHandler& h) { h.OnMouseUpAsButton(); });
        }
    }
}

}  // namespace hh
