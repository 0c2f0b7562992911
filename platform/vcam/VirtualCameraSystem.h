#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace hh {

class CameraBrain;

// Drives every camera brain after LateUpdate, once the targets have moved for the frame.
class VirtualCameraSystem : public EngineSystem {
public:
    void AfterLateUpdate() override;

private:
    std::vector<CameraBrain*> brains;  // kept so that a steady frame reuses its storage
};

}  // namespace hh
