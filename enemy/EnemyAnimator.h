#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Animator;
}

// The enemy's animation controller: an idle state, and the walk blended by the "Speed" parameter.
class EnemyAnimator : public hh::Behaviour {
public:
    std::string currentAnimationName;
    hh::Ref<hh::Animator> animator;

    static void Describe(hh::TypeBuilder<EnemyAnimator>& type);

    void Start() override;

    // Sets "Speed"; the state name is not used.
    void Play(const std::string& name, float speed);
    // Cross-fades to the state unless it is the current one.
    void Play(const std::string& name);
    void Idle();
    void Walk(float walkSpeed);
};
