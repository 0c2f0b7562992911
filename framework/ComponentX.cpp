/*
 * Transform helpers for components that derive from this one: distance, facing and switching the
 * object off.
 */
#include "framework/ComponentX.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

float ComponentX::GetDistance(const hh::Vector3& targetPos) const {
    return glm::distance(transform().Position(), targetPos);
}

void ComponentX::LookCamera(bool mirror) {
    hh::Camera* camera = hh::Camera::Main();
    if (!camera) throw hh::MissingReferenceError("no main camera to look at");
    // The camera's direction is copied rather than aimed at its position, so objects in different
    // places end up parallel.
    hh::Vector3 forward = camera->transform().Forward();
    transform().SetForward(mirror ? -forward : forward);
}

void ComponentX::LookCamera(const hh::Transform& cameraTransform) {
    transform().SetForward(cameraTransform.Forward());
}

void ComponentX::DisableObject() {
    gameObject().SetActive(false);
}
