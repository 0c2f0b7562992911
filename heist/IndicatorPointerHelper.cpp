/*
 * Projects a world point to pixels, tests whether it is on screen, and slides it along its
 * direction from the centre to a border.
 */
#include "heist/IndicatorPointerHelper.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

hh::Vector3 IndicatorPointerHelper::GetScreenPosition(const hh::Camera& camera,
                                                      const hh::Vector3& targetPosition) {
    return camera.WorldToScreenPoint(targetPosition);
}

bool IndicatorPointerHelper::IsTargetVisible(const hh::Vector3& s) {
    return s.z > 0 && s.x > 0 && s.y > 0 && s.x < float(hh::Screen::width) && s.y < float(hh::Screen::height);
}

void IndicatorPointerHelper::GetArrowIndicatorPositionAndAngle(hh::Vector3& s, float& angle,
                                                               const hh::Vector3& c, const hh::Vector3& b) {
    // The centre's z is 0, so the depth survives the subtraction and its sign can be tested next.
    s -= c;
    // Behind the camera the projection is mirrored; mirroring it back points the right way.
    if (s.z < 0) s = -s;
    angle = std::atan2(s.y, s.x);
    float m = std::tan(angle);
    // With bounds (425, 255), an offset of (1000, 300) has slope 0.3 and lands at (425, 127.5). An
    // offset of (100, 300) gives (425, 1275), too high, so the next step moves it to (85, 255).
    s = s.x > 0 ? hh::Vector3(b.x, b.x * m, 0) : hh::Vector3(-b.x, -b.x * m, 0);
    if (s.y > b.y) {
        s = {b.y / m, b.y, 0};
    } else if (s.y < -b.y) {
        s = {-b.y / m, -b.y, 0};
    }
    s += c;
}
