#pragma once

#include "platform/core/Engine.h"

namespace hh {

// Drives every camera brain after LateUpdate, once the targets have moved for the frame.
class VirtualCameraSystem : public EngineSystem {
public:
    void AfterLateUpdate() override;
};

}  // namespace hh
