#pragma once

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace hh {

// Which axes a look-at turn may use; Y turns about the vertical axis only.
enum class AxisConstraint { None, Y };

// Transform tweens. Each targets the transform, so Kill(transform) or Kill(its scene object) ends
// it, and it ends quietly when the transform is destroyed.
Tween DOMove(Transform& transform, const Vector3& end, float duration);
Tween DOMoveX(Transform& transform, float end, float duration);
Tween DOMoveY(Transform& transform, float end, float duration);
Tween DOMoveZ(Transform& transform, float end, float duration);
Tween DOLocalMove(Transform& transform, const Vector3& end, float duration);
Tween DOLocalMoveX(Transform& transform, float end, float duration);
Tween DOLocalMoveY(Transform& transform, float end, float duration);
Tween DOLocalMoveZ(Transform& transform, float end, float duration);
// Rotations take the shortest path to the end rotation (Euler degrees or a quaternion).
Tween DORotate(Transform& transform, const Vector3& endEuler, float duration);
Tween DORotateQuaternion(Transform& transform, const Quaternion& end, float duration);
Tween DOLocalRotate(Transform& transform, const Vector3& endEuler, float duration);
Tween DOLocalRotateQuaternion(Transform& transform, const Quaternion& end, float duration);
// Turns to face `point` (the turn is worked out when the tween starts); with AxisConstraint::Y
// only the heading changes.
Tween DOLookAt(Transform& transform, const Vector3& point, float duration,
               AxisConstraint axis = AxisConstraint::None, const Vector3& up = math::Up);
// Local scale.
Tween DOScale(Transform& transform, const Vector3& end, float duration);
Tween DOScale(Transform& transform, float end, float duration);

}  // namespace hh
