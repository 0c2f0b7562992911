#pragma once

// The one place where world values cross into Bullet. The world is left-handed (X right, Y up,
// Z forward) while Bullet's docs speak right-handed, but both are plain vector algebra: a rotation
// of a vector by a quaternion and every cross product in the dynamics read the same numbers the
// same way, so points, directions and quaternions cross component for component and the
// handedness only shows where the renderer projects. Keeping the crossing here means a change of
// convention touches one file.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Math.h"

namespace hh::bullet {

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace hh::bullet
