#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ComponentX : public hh::Behaviour {
public:
    // Straight-line distance from this component's position.
    float GetDistance(const hh::Vector3& targetPos) const;
    // Faces the way the main camera looks, or the opposite way when `mirror` is set.
    void LookCamera(bool mirror);
    void LookCamera(const hh::Transform& cameraTransform);
    void DisableObject();
};
