#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace hh {

class Animator;

// Advances every enabled Animator once a frame, after Update and before LateUpdate, so that
// LateUpdate (IK, cameras) sees the animated pose.
class AnimSystem : public EngineSystem {
public:
    void AfterUpdate() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    std::vector<Ref<Animator>> animators;
};

}  // namespace hh
