#pragma once

#include <string>
#include <string_view>

#include "platform/content/EventBinding.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Animator;
}

// The character's movement animations: cross-fades between states and the "Speed" parameter,
// each written only when it changes.
class PlayerAnimation : public hh::Behaviour {
public:
    static constexpr float crossFadeDuration = 0.1f;

    std::string currentAnimationName;
    hh::Ref<hh::Animator> animator;
    float speed = 0;
    // A foot lands while the character runs (content: the footstep sound).
    hh::BindableEvent onFootstep;

    static void Describe(hh::TypeBuilder<PlayerAnimation>& type);

    void Start() override;

    // Sets "Speed"; `name` is not used.
    void Play(std::string_view name, float value);
    // Cross-fades to the state unless it is the current one.
    void Play(std::string_view name);
    void Idle() { Play("Idle"); }
    void Walk(float walkSpeed) { Play("Move", walkSpeed); }
    // The animation's footfall event: raises onFootstep unless the character stands or shuffles.
    void Footstep();
};
