#include "player/PlayerAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

void PlayerAnimation::Start() {
    animator = GetComponent<hh::Animator>();
    Idle();
}

void PlayerAnimation::Play(std::string_view /*name*/, float value) {
    if (value == speed) return;
    speed = value;
    animator->SetFloat("Speed", value);
}

void PlayerAnimation::Play(std::string_view name) {
    if (name == currentAnimationName) return;
    animator->CrossFade(name, crossFadeDuration);
    currentAnimationName = std::string(name);
}
