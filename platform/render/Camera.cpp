/*
 * Keeps the list of enabled cameras and turns a camera's transform and lens values into matrices,
 * screen points and rays. OnEnable and OnDisable maintain the list that Main and AllCameras
 * search. WorldToScreenPoint goes through the view and projection matrices, while
 * ScreenToWorldPoint undoes the projection with the field of view's tangent and serves
 * ScreenPointToRay for both ends of the ray. Everything is worked out from the current screen size
 * on each call.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Screen.h"

namespace hh {

namespace {
// The list is made on first use, so it does not depend on the order in which static objects are
// set up.
std::vector<Ref<Camera>>& Registered() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
Ref<Camera>& Rendering() {
    static Ref<Camera> camera;
    return camera;
}
}  // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

void Camera::OnEnable() {
    Registered().emplace_back(this);
}

void Camera::OnDisable() {
    // Entries whose camera is already gone leave in the same sweep.
    std::erase_if(Registered(),
                  [this](const Ref<Camera>& camera) { return !camera || camera.Get() == this; });
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    AllCameras(cameras);
    return cameras;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    // By depth; sorted insertion keeps equal depths in the order the cameras were enabled.
    out.clear();
    auto before = [](const Camera* a, const Camera* b) { return a->depth < b->depth; };
    for (const auto& camera : Registered()) {
        if (camera) out.insert(std::upper_bound(out.begin(), out.end(), camera.Get(), before), camera.Get());
    }
}

Camera* Camera::Main() {
    for (const auto& camera : Registered()) {
        if (camera && camera->CompareTag("MainCamera") && camera->IsActiveAndEnabled()) return camera.Get();
    }
    return nullptr;
}

Camera* Camera::Current() {
    return Rendering().Get();
}

void Camera::SetCurrent(Camera* camera) {
    Rendering() = camera;
}

float Camera::Aspect() const {
    // A screen without height gives 1, which avoids a division by zero.
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Scale is left out, so a scaled camera object does not stretch the view.
    Matrix4 pose = glm::translate(Matrix4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

Matrix4 Camera::ProjectionMatrix() const {
    // Left-handed: view space looks along +Z.
    return glm::perspectiveLH_NO(fieldOfView * math::Deg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 view = ViewMatrix() * Vector4(world, 1);
    Vector4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has w 0; the tiny value keeps the division finite.
    float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    Vector3 ndc = Vector3(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::height), view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float tanHalf = std::tan(fieldOfView * 0.5f * math::Deg2Rad);
    float ndcX = screen.x / static_cast<float>(Screen::width) * 2.0f - 1.0f;
    float ndcY = screen.y / static_cast<float>(Screen::height) * 2.0f - 1.0f;
    // At 60 degrees tanHalf is about 0.577, so the top edge at z 10 lies 5.77 above the axis.
    Vector3 view(ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    return Vector3(glm::inverse(ViewMatrix()) * Vector4(view, 1));
}

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const {
    origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    direction = math::Normalized(ScreenToWorldPoint({screen.x, screen.y, farClipPlane}) - origin);
}

}  // namespace hh
