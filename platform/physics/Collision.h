#pragma once

#include <span>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the receiving collider: `normal` points from
// the other collider toward it; `separation` is negative while they overlap.
struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};
    float separation = 0;
};

// What a contact callback learns about the other party. The contact list is valid during the call.
struct Collision {
    Ref<GameObject> gameObject;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
    std::span<const ContactPoint> contacts;
    // The other party's velocity minus the receiver's, taken before the step that made the contact.
    Vector3 relativeVelocity{0};
};

}  // namespace hh
