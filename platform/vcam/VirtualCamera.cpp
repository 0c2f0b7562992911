/*
 * Computes the shot of each virtual camera and finds the one to show. Cameras enter a shared list
 * when enabled and leave it when disabled; HighestPriority searches that list, and UpdateState
 * moves the chosen camera's object.
 */
#include "platform/vcam/VirtualCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hh {

namespace {
std::vector<Ref<VirtualCamera>>& Registered() {
    static std::vector<Ref<VirtualCamera>> cameras;
    return cameras;
}
}  // namespace

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& type) {
    type.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("lens", &VirtualCamera::lens)
        .Field("followOffset", &VirtualCamera::followOffset);
}

void VirtualCamera::OnEnable() {
    Registered().emplace_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase_if(Registered(),
                  [this](const Ref<VirtualCamera>& camera) { return !camera || camera.Get() == this; });
}

CameraState VirtualCamera::UpdateState() {
    Transform& own = transform();
    // Follows before looking, since the direction must start from the new position.
    if (Transform* target = follow.Get()) own.SetPosition(target->Position() + followOffset);
    if (Transform* target = lookAt.Get()) {
        Vector3 direction = target->Position() - own.Position();
        // A target at the camera's own position gives no direction, so the rotation stays as it
        // was.
        if (glm::length(direction) > 1e-6f) own.SetRotation(math::LookRotation(direction));
    }
    return {own.Position(), own.Rotation(), lens.fieldOfView};
}

VirtualCamera* VirtualCamera::HighestPriority() {
    VirtualCamera* best = nullptr;
    for (const auto& camera : Registered()) {
        // With `>=`, two cameras of priority 10 resolve to the later in the list, the one enabled
        // last.
        if (camera && camera->IsLive() && (!best || camera->priority >= best->priority)) best = camera.Get();
    }
    return best;
}

}  // namespace hh
