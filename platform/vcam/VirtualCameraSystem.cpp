/*
 * Updates the active camera brains after LateUpdate, working from a copied list that enabling or
 * disabling brains meanwhile cannot disturb.
 */
#include "platform/vcam/VirtualCameraSystem.h"

#include "platform/core/Time.h"
#include "platform/vcam/CameraBrain.h"

namespace hh {

void VirtualCameraSystem::AfterLateUpdate() {
    CameraBrain::ActiveBrains(brains);
    for (CameraBrain* brain : brains) {
        Engine::Guard(brain, "ManualUpdate", [brain] { brain->ManualUpdate(Time::deltaTime); });
    }
}

}  // namespace hh
