#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

// Collects the components of a kind on the colliders within `radius` of its position.
class SphereChecker : public hh::Behaviour {
public:
    bool debug = false;
    float radius = 20;
    hh::LayerMask layerMask;
    std::vector<hh::Ref<hh::Collider>> colliders;
    // At most this many colliders are looked at per scan.
    int arrayLength = 10;

    static void Describe(hh::TypeBuilder<SphereChecker>& type);

    // Makes the empty collider slots.
    void Start() override;
    // A black circle of `radius` about world up, when `debug` is set.
    void OnDrawGizmos() override;

    // The T on each of the first `arrayLength` colliders in the sphere that has one, in slot order.
    template <class T>
    std::vector<T*> Scan();
    void SetRadius(float value);
    void SetLayerMask(hh::LayerMask mask);

private:
    // Fresh slots filled by the sphere overlap.
    void Overlap();
};

template <class T>
std::vector<T*> SphereChecker::Scan() {
    std::vector<T*> found;
    Overlap();
    for (const hh::Ref<hh::Collider>& collider : colliders) {
        if (!collider) continue;
        if (T* component = collider->template GetComponent<T>()) found.push_back(component);
    }
    return found;
}
