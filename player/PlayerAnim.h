#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {
class Animator;
}

class PlayerBrain;

// The grid-mode character's run blend: it follows the body's speed while the screen is touched.
class PlayerAnim : public hh::Behaviour {
public:
    int runHash = 0;
    int runBlendHash = 0;
    int walkSpeed = 0;
    hh::Ref<hh::Animator> _animator;
    hh::Ref<PlayerBrain> pBrain;

    // Creation: the controller, the brain and the parameter ids, hashed once.
    void Awake() override;
    void Start() override;
    void Update() override;

    // "RunBlend" and "WalkSpeed".
    void SetRunAnimSpeed(float speed);
    // "Move".
    void ControlRunAnim(int run);
};
