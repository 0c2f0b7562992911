#pragma once

#include "platform/core/Math.h"

namespace hh {
class Camera;
}

// Screen geometry of the edge pointer: projection, visibility and the place on the bounds border.
struct IndicatorPointerHelper {
    // Pixels from the bottom-left corner; z is the depth in front of the camera.
    static hh::Vector3 GetScreenPosition(const hh::Camera& camera, const hh::Vector3& targetPosition);
    // Inside the screen as it is sized now and in front of the camera (all strict).
    static bool IsTargetVisible(const hh::Vector3& screenPosition);
    // On return `screenPosition` is the pointer's pixel position on the border of the rectangle
    // centre ± bounds and `angle` its direction in radians.
    static void GetArrowIndicatorPositionAndAngle(hh::Vector3& screenPosition, float& angle,
                                                  const hh::Vector3& screenCentre,
                                                  const hh::Vector3& screenBounds);
};
