#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace hh {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
struct RoutineHandle;

// The steps a behaviour may override, as mask bits. The engine keeps one list of the behaviours
// that override any of them, each with the mask of its type's overrides; a step visits the entries
// whose mask holds it.
enum Phase : uint32_t {
    PhaseNone = 0,
    PhaseFixedUpdate = 1u << 0,
    PhaseUpdate = 1u << 1,
    PhaseLateUpdate = 1u << 2,
    PhaseRenderObject = 1u << 3,
};

// Base of everything attached to a scene object.
class Component : public Object {
public:
    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Called once by the engine right after the component is attached, before any field is set.
    virtual void OnAttached() {}
    // Called after the object's active state in the hierarchy, its parent or its place among its
    // siblings may have changed (outside scene construction).
    virtual void OnHierarchyChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner = nullptr;
};

// A component with an enabled flag and the steps of the frame. Order: Awake (creation, once, when
// the object is first active), OnEnable (each time it becomes active and enabled), Start (once,
// before the first FixedUpdate or Update), FixedUpdate (each fixed step), Update, LateUpdate (each
// frame), OnDisable, OnDestroy (at the end of the frame it was destroyed in).
class Behaviour : public Component {
public:
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // After the main camera has rendered the scene, for immediate drawing.
    virtual void OnRenderObject() {}
    virtual void OnDrawGizmos() {}
    // Debug drawing for the selected object (RenderSystem::selection) and its children.
    virtual void OnDrawGizmosSelected() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // The 2D forms: there is no 2D world, but designers' forwarders may listen for them.
    virtual void OnTriggerEnter2D(Component& /*other*/) {}
    virtual void OnTriggerStay2D(Component& /*other*/) {}
    virtual void OnTriggerExit2D(Component& /*other*/) {}
    virtual void OnCollisionEnter2D(Component& /*other*/) {}
    virtual void OnCollisionStay2D(Component& /*other*/) {}
    virtual void OnCollisionExit2D(Component& /*other*/) {}

    // Pointer events on this object's collider or UI element.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}

    // Starts a routine owned by this behaviour; it runs until its first wait right away.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls the registered method `methodName` of this behaviour after `delay` seconds of game time.
    void Invoke(std::string methodName, float delay);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking(std::string_view methodName) const;

    uint32_t Phases() const { return phases; }

private:
    friend class Engine;
    friend class GameObject;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enableCalled = false;
    uint32_t phases = PhaseNone;
};

namespace detail {

template <class T, class M>
constexpr bool Overrides(M T::*) {
    return !std::is_same_v<T, Behaviour>;
}

template <class T>
constexpr uint32_t PhasesOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return PhaseNone;
    } else {
        uint32_t mask = PhaseNone;
        if (Overrides(&T::FixedUpdate)) mask |= PhaseFixedUpdate;
        if (Overrides(&T::Update)) mask |= PhaseUpdate;
        if (Overrides(&T::LateUpdate)) mask |= PhaseLateUpdate;
        if (Overrides(&T::OnRenderObject)) mask |= PhaseRenderObject;
        return mask;
    }
}

}  // namespace detail

}  // namespace hh

#include "platform/core/GameObject.h"

namespace hh {

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace hh
