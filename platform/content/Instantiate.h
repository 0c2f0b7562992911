#pragma once

#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace hh {

struct Prefab;

// Clones a live hierarchy (a template placed in the scene): names, tags, layers, active flags,
// local poses, every component with every registered field and its enabled flag. References
// that point inside the template point at the clone's counterparts; others are kept. Awake of
// the clone's components runs once the whole clone exists. Without a parent the clone takes the
// original's world pose at the root of the active scene.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Builds a fresh copy of a prefab asset; null (after the loader's error lines) when it cannot.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Clones the component's object and returns the clone's counterpart of the component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Transform* parent = nullptr) {
    GameObject* clone = Instantiate(original.gameObject(), parent);
    return clone ? clone->GetComponent<T>() : nullptr;
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    GameObject* clone = Instantiate(original.gameObject(), position, rotation, parent);
    return clone ? clone->GetComponent<T>() : nullptr;
}

}  // namespace hh
