#pragma once

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace hh {

// Which axes a look-at turn may use; Y turns about the vertical axis only.
enum class AxisConstraint { None, Y };

namespace Tweens {

// Transform tweens. Each targets the transform, so Kill(transform) or Kill(its scene object) ends
// it, and it ends quietly when the transform is destroyed.
Tween Move(Transform& transform, const Vector3& end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
Tween LocalMove(Transform& transform, const Vector3& end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween LocalMoveZ(Transform& transform, float end, float duration);
// Rotations take the shortest path to the end rotation (Euler degrees or a quaternion).
Tween Rotate(Transform& transform, const Vector3& endEuler, float duration);
Tween RotateQuaternion(Transform& transform, const Quaternion& end, float duration);
Tween LocalRotate(Transform& transform, const Vector3& endEuler, float duration);
Tween LocalRotateQuaternion(Transform& transform, const Quaternion& end, float duration);
// Turns to face `point` (the turn is worked out when the tween starts); with AxisConstraint::Y
// only the heading changes.
Tween LookAt(Transform& transform, const Vector3& point, float duration,
             AxisConstraint axis = AxisConstraint::None, const Vector3& up = math::Up);
// Local scale.
Tween Scale(Transform& transform, const Vector3& end, float duration);
Tween Scale(Transform& transform, float end, float duration);

}  // namespace Tweens

}  // namespace hh
