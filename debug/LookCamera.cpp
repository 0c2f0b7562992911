/*
 * Fetches the main camera once in Start, then renews the rotation from it in each Update.
 */
#include "debug/LookCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

void LookCamera::Describe(hh::TypeBuilder<LookCamera>& type) {
    type.Field("cam", &LookCamera::cam);
}

void LookCamera::Start() {
    hh::Camera* main = hh::Camera::Main();
    if (!main) {
        hh::Debug::LogError("LookCamera on '{}': there is no main camera", gameObject().name);
        return;
    }
    // Replaces a `cam` set in content, which survives only without a main camera.
    cam = &main->transform();
}

void LookCamera::Update() {
    // Without a camera there is nothing to face; Start has said so once.
    hh::Transform* target = cam.Get();
    if (!target) return;
    transform().LookAt(*target, hh::math::Up);
    // The look-at has just renewed the rotation, so these offsets do not add up over frames.
    hh::Vector3 euler = transform().EulerAngles();
    transform().SetEulerAngles({euler.x + 45, euler.y + 180, euler.z});
}
