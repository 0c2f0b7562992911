#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hh {

template <class T>
class TypeBuilder;

// A perspective camera looking along its +Z. The main camera is the first enabled camera tagged
// "MainCamera".
class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& type);

    static Camera* Main();
    static std::vector<Camera*> AllCameras();
    // The same into `out`, whose storage a caller keeps from frame to frame.
    static void AllCameras(std::vector<Camera*>& out);
    // The camera whose immediate drawing (OnRenderObject, gizmos) is running, else null. A
    // component that draws only after its own camera compares it with that camera.
    static Camera* Current();
    // Set by the render system around each camera's immediate drawing.
    static void SetCurrent(Camera* camera);

    float Aspect() const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    // Pixels from the bottom-left of the screen; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // A screen point (pixels, z the distance in front) back into the world.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The world ray through a screen pixel: origin on the near plane and unit direction.
    void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;
};

}  // namespace hh
