#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace hh {

class Component;
class Transform;
class Scene;

// A scene object: a name, tag, layer, active flag, a Transform and the components it owns.
class GameObject : public Object {
public:
    // Creates an empty, active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // First active object with this name, or null.
    static GameObject* Find(std::string_view name);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() const { return *transformComponent; }
    Scene& scene() const { return *ownerScene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }

    // Adds a component; its Awake and OnEnable run now when the object is active.
    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Calls `visit(T&)` for each live component of type T without building a list, so the
    // per-frame walks allocate nothing; `visit` adds or removes no component of this object.
    template <class T, class F>
    void ForEachComponent(F&& visit) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same, appended to `out`: a list kept between calls allocates nothing once grown.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Adds a component created elsewhere (the type registry's factories).
    Component* AddComponent(std::unique_ptr<Component> component, uint32_t phases);

    // The hierarchy seen from the object (the Transform holds it).
    GameObject* ParentObject() const;
    size_t ChildCount() const;
    GameObject& ChildObject(size_t index) const;

private:
    friend class Engine;
    friend class Transform;
    GameObject() = default;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::vector<std::unique_ptr<Component>> components;
    Transform* transformComponent = nullptr;
    Scene* ownerScene = nullptr;
    bool activeSelf = true;
};

}  // namespace hh

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace hh {

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>(), detail::PhasesOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components) {
        if (auto* found = dynamic_cast<T*>(component.get()); found && found->IsAlive()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    ForEachComponent<T>([&found](T& typed) { found.push_back(&typed); });
    return found;
}

template <class T, class F>
void GameObject::ForEachComponent(F&& visit) const {
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && typed->IsAlive()) visit(*typed);
    }
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& component : components) {
        auto* typed = dynamic_cast<T*>(component.get());
        if (!typed || !typed->IsAlive()) continue;
        out.push_back(typed);
        if (firstOnly) return;
    }
    for (size_t i = 0, n = ChildCount(); i < n; ++i) {
        ChildObject(i).CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    CollectInChildren(out, includeInactive, false);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object; object = object->ParentObject()) {
        if (!includeInactive && !object->ActiveInHierarchy()) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace hh
