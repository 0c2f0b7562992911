#include "framework/FxService.h"

#include "framework/InstanceSlot.h"
#include "platform/core/Log.h"

void FxService::Awake() {
    if (!RegisterInstance(Instance, *this)) return;
    mainCamera = hh::Camera::Main();
    if (!mainCamera) {
        hh::Debug::LogError("Main Camera was not found");
    }
}
