#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/vcam/VirtualCamera.h"

namespace hh {
struct Prefab;
}

// The win sequence around the house it sits on: the win camera swings to the house, then the
// main camera circles it while confetti rains.
class CameraRotateAroundHome : public hh::Behaviour {
public:
    hh::Ref<hh::VirtualCamera> defaultVC;
    hh::Ref<hh::VirtualCamera> winVC;
    float rotationSpeed = 1;  // sideways, world units per second
    hh::Ref<hh::Camera> camera;
    bool rotate = false;
    std::vector<std::shared_ptr<const hh::Prefab>> confettiTemplates;

    // Fetches the main camera and starts the win sequence on the round's win.
    void Start() override;
    // Space starts the win sequence; while rotating, the main camera circles the house.
    void Update() override;

    // Each start adds one more endless confetti chain.
    hh::Routine StartRotate();
    // One confetti burst near the house, and the next one after 0.5 to 2 seconds.
    void NewConfetti();

    static void Describe(hh::TypeBuilder<CameraRotateAroundHome>& type);
};
