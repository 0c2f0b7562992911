/*
 * Builds tweens that move, turn and scale a transform. The public functions mostly choose a getter
 * and setter pair, world or local, and hand it to one of three helpers: one axis, a whole vector,
 * or a rotation. Each helper wraps the pair in closures for Tweens::To and sets the transform as
 * the tween's target. LookAt goes through Tweens::Build instead, because its end value is computed
 * by a function rather than given up front.
 */
#include "platform/tween/TransformTweens.h"

#include <cmath>

#include "platform/tween/Tweens.h"

namespace hh {

namespace {

Tween Targeted(Tween tween, const Transform& transform) {
    return tween.SetTarget(transform);
}

// One axis of a vector property; the other axes are read live at each step.
Tween Axis(Transform& transform, Vector3 (Transform::*get)() const, void (Transform::*set)(const Vector3&),
           int axis, float end, float duration) {
    // The closures run after this call has returned and hold a raw pointer, so they rely on the
    // tween ending when its target is destroyed.
    Transform* t = &transform;
    return Targeted(Tweens::To([t, get, axis] { return (t->*get)()[axis]; },
                               [t, get, set, axis](float value) {
                                   // Rereading the whole vector lets tweens on different axes run
                                   // together: while MoveX writes x, a y set by MoveY in the same
                                   // frame is kept.
                                   Vector3 v = (t->*get)();
                                   v[axis] = value;
                                   (t->*set)(v);
                               },
                               end, duration),
                    transform);
}

// Works for any vector property, local scale included. Unlike Axis it writes all three components,
// so it overrides other changes to the same property while it runs.
Tween Position(Transform& transform, Vector3 (Transform::*get)() const,
               void (Transform::*set)(const Vector3&), const Vector3& end, float duration) {
    Transform* t = &transform;
    return Targeted(
        Tweens::To([t, get] { return (t->*get)(); }, [t, set](Vector3 v) { (t->*set)(v); }, end, duration),
        transform);
}

// The quaternion counterpart of Position; the end is already a rotation, so Euler angles are
// converted by the callers.
Tween Turn(Transform& transform, Quaternion (Transform::*get)() const,
           void (Transform::*set)(const Quaternion&), const Quaternion& end, float duration) {
    Transform* t = &transform;
    return Targeted(
        Tweens::To([t, get] { return (t->*get)(); }, [t, set](Quaternion q) { (t->*set)(q); }, end, duration),
        transform);
}

Quaternion LookAtRotation(const Transform& transform, const Vector3& point, AxisConstraint axis,
                          const Vector3& up) {
    // Measured from the transform's world position at the moment of the call, and `point` is a
    // world position too.
    Vector3 direction = point - transform.Position();
    if (axis == AxisConstraint::None) {
        // A point on top of the transform gives no direction to look in, so the current rotation
        // is returned and the tween has nothing to turn.
        if (glm::length(direction) < 1e-6f) return transform.Rotation();
        return math::LookRotation(direction, up);
    }
    // The squared horizontal length is compared with 1e-12, the square of the 1e-6 used above. A
    // point straight overhead, direction (0, 5, 0), gives 0 and keeps the current rotation, since
    // it has no heading.
    if (direction.x * direction.x + direction.z * direction.z < 1e-12f) return transform.Rotation();
    Vector3 euler = transform.EulerAngles();
    // With x as the first argument the angle is measured from +Z toward +X: direction (0, 0, 1)
    // gives 0 degrees and (1, 0, 0) gives 90. The other two Euler angles keep their current
    // values.
    euler.y = std::atan2(direction.x, direction.z) * math::Rad2Deg;
    return math::Euler(euler);
}

}  // namespace

Tween Tweens::Move(Transform& transform, const Vector3& end, float duration) {
    return Position(transform, &Transform::Position, &Transform::SetPosition, end, duration);
}

Tween Tweens::MoveX(Transform& transform, float end, float duration) {
    return Axis(transform, &Transform::Position, &Transform::SetPosition, 0, end, duration);
}

Tween Tweens::MoveY(Transform& transform, float end, float duration) {
    return Axis(transform, &Transform::Position, &Transform::SetPosition, 1, end, duration);
}

Tween Tweens::MoveZ(Transform& transform, float end, float duration) {
    return Axis(transform, &Transform::Position, &Transform::SetPosition, 2, end, duration);
}

Tween Tweens::LocalMove(Transform& transform, const Vector3& end, float duration) {
    return Position(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, end, duration);
}

Tween Tweens::LocalMoveX(Transform& transform, float end, float duration) {
    return Axis(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, 0, end, duration);
}

Tween Tweens::LocalMoveY(Transform& transform, float end, float duration) {
    return Axis(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, 1, end, duration);
}

Tween Tweens::LocalMoveZ(Transform& transform, float end, float duration) {
    return Axis(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, 2, end, duration);
}

// The angles become a quaternion here, so whole turns are lost: an end of (0, 360, 0) is the same
// rotation as (0, 0, 0) and does not spin the transform.
Tween Tweens::Rotate(Transform& transform, const Vector3& endEuler, float duration) {
    return Tweens::RotateQuaternion(transform, math::Euler(endEuler), duration);
}

Tween Tweens::RotateQuaternion(Transform& transform, const Quaternion& end, float duration) {
    return Turn(transform, &Transform::Rotation, &Transform::SetRotation, end, duration);
}

Tween Tweens::LocalRotate(Transform& transform, const Vector3& endEuler, float duration) {
    return Tweens::LocalRotateQuaternion(transform, math::Euler(endEuler), duration);
}

Tween Tweens::LocalRotateQuaternion(Transform& transform, const Quaternion& end, float duration) {
    return Turn(transform, &Transform::LocalRotation, &Transform::SetLocalRotation, end, duration);
}

Tween Tweens::LookAt(Transform& transform, const Vector3& point, float duration, AxisConstraint axis,
                     const Vector3& up) {
    // `point`, `axis` and `up` are captured by value because the caller's references may be gone
    // when the end is worked out. The copy also means that a target moving after this call is not
    // followed.
    Transform* t = &transform;
    return Targeted(
        Tweens::Build<Quaternion>(
            [t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
            [t, point, axis, up] { return LookAtRotation(*t, point, axis, up); }, duration,
            [](const Quaternion& a, const Quaternion& b, float e) { return tweenmath::Mix(a, b, e); }),
        transform);
}

Tween Tweens::Scale(Transform& transform, const Vector3& end, float duration) {
    return Position(transform, &Transform::LocalScale, &Transform::SetLocalScale, end, duration);
}

Tween Tweens::Scale(Transform& transform, float end, float duration) {
    // The number fills all three components, so 2 means (2, 2, 2), and a transform scaled unevenly
    // ends up even.
    return Tweens::Scale(transform, Vector3(end), duration);
}

}  // namespace hh
