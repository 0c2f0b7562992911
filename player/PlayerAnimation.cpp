/*
 * Named states change by cross-fade, while walking changes only the "Speed" parameter; the
 * footfall event then reads the last speed given.
 */
#include "player/PlayerAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace {

// "Speed" above which a footfall is a running step: a fifth of the full run.
constexpr float runningSpeed = 0.25f;

}  // namespace

void PlayerAnimation::Describe(hh::TypeBuilder<PlayerAnimation>& type) {
    type.Field("onFootstep", &PlayerAnimation::onFootstep).Method("Footstep", &PlayerAnimation::Footstep);
}

void PlayerAnimation::Start() {
    animator = GetComponent<hh::Animator>();
    Idle();
}

void PlayerAnimation::Play(std::string_view /*name*/, float value) {
    // The cached speed starts at 0, so a first call with 0 writes nothing to the animator.
    if (value == speed) return;
    speed = value;
    animator->SetFloat("Speed", value);
}

void PlayerAnimation::Play(std::string_view name) {
    // Callers may ask every frame: a repeated name does not restart the fade.
    if (name == currentAnimationName) return;
    animator->CrossFade(name, crossFadeDuration);
    currentAnimationName = std::string(name);
}

void PlayerAnimation::Footstep() {
    if (speed > runningSpeed) onFootstep.Invoke();
}
