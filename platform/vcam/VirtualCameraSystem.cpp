#include "platform/vcam/VirtualCameraSystem.h"

#include "platform/core/Time.h"
#include "platform/vcam/CameraBrain.h"

namespace hh {

void VirtualCameraSystem::AfterLateUpdate() {
    for (CameraBrain* brain : CameraBrain::ActiveBrains()) {
        Engine::Guard(brain, "ManualUpdate", [brain] { brain->ManualUpdate(Time::deltaTime); });
    }
}

}  // namespace hh
