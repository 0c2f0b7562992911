/*
 * Claims the service slot, then looks up the main camera and logs what is absent.
 */
#include "framework/FxService.h"

#include "framework/InstanceSlot.h"
#include "platform/core/Log.h"
#include "platform/vcam/CameraBrain.h"

void FxService::Awake() {
    if (!RegisterInstance(Instance, *this)) return;
    mainCamera = hh::Camera::Main();
    if (!mainCamera) {
        hh::Debug::LogError("Main Camera was not found");
        return;
    }
    // A camera without a brain only gives a log line; mainCamera stays set.
    if (!mainCamera->GetComponent<hh::CameraBrain>()) {
        hh::Debug::Log("Main Camera has no CameraBrain: use the virtual-camera system from the start");
    }
}
