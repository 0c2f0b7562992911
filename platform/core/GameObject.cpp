/*
 * Looks up objects, switches them on and off and attaches components, leaving creation, iteration
 * and the reaction to changes to the Engine. Parent and child queries go through the cached
 * Transform, which holds the hierarchy.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace hh {

GameObject* GameObject::Create(std::string name) {
    return Engine::Get().CreateGameObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    Engine::Get().ForEachObject(
        [&](GameObject& object) {
            // The visitor cannot stop the walk, so this check keeps the first match.
            if (!found && object.name == name) found = &object;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    Engine::Get().ForEachObject(
        [&](GameObject& object) {
            if (object.tag == tag) found.push_back(&object);
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto found = FindGameObjectsWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object; object = object->ParentObject()) {
        // One inactive ancestor is enough: an active child of an inactive parent gives false.
        if (!object->activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    // The flag is already set, so ActiveInHierarchy gives the new state during this call.
    Engine::Get().ActivationChanged(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, uint32_t phases) {
    Component* added = component.get();
    added->owner = this;
    components.push_back(std::move(component));
    // Only the first Transform is cached; a later one is stored like any other component.
    if (auto* asTransform = dynamic_cast<Transform*>(added); asTransform && !transformComponent) {
        transformComponent = asTransform;
    }
    TypeRegistry::Global().NameRefFields(*added);
    // Owner, component list and transform are set by now, so OnAttached can use them.
    added->OnAttached();
    Engine::Get().ComponentAdded(*added, phases);
    return added;
}

GameObject* GameObject::ParentObject() const {
    Transform* parent = transformComponent ? transformComponent->Parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

size_t GameObject::ChildCount() const {
    return transformComponent ? transformComponent->ChildCount() : 0;
}

GameObject& GameObject::ChildObject(size_t index) const {
    // The index must be below ChildCount(), which is 0 without a Transform.
    return transformComponent->Children()[index]->gameObject();
}

}  // namespace hh
