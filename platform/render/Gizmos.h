#pragma once

#include "platform/core/Math.h"

namespace hh {

// Debug drawing for OnDrawGizmos: the render system calls every behaviour's OnDrawGizmos after
// the immediate drawing when its `showGizmos` is on, and these calls add to that drawing.
// Shapes take `color` and are placed by `matrix` (reset to white and identity every frame).
class Gizmos {
public:
    static inline Color color = Color::White();
    static inline Matrix4 matrix{1};

    static void DrawLine(const Vector3& from, const Vector3& to);
    static void DrawRay(const Vector3& from, const Vector3& direction);
    static void DrawWireCube(const Vector3& center, const Vector3& size);
    static void DrawCube(const Vector3& center, const Vector3& size);
    static void DrawWireSphere(const Vector3& center, float radius);
    static void DrawSphere(const Vector3& center, float radius);

    // Back to white and identity (the render system calls it before the gizmos).
    static void Reset();
};

}  // namespace hh
