/*
 * Idle cross-fades to a named state, while walking only feeds the "Speed" float, so a changing
 * walk speed never restarts an animation.
 */
#include "enemy/EnemyAnimator.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

void EnemyAnimator::Describe(hh::TypeBuilder<EnemyAnimator>& type) {
    type.Field("currentAnimationName", &EnemyAnimator::currentAnimationName);
}

void EnemyAnimator::Start() {
    animator = GetComponent<hh::Animator>();
    Idle();
}

void EnemyAnimator::Play(const std::string& /*name*/, float speed) {
    // The lookup is repeated here so that a speed arriving before Start still finds its animator.
    if (!animator) animator = GetComponent<hh::Animator>();
    animator->SetFloat("Speed", speed);
}

void EnemyAnimator::Play(const std::string& name) {
    if (name == currentAnimationName) return;
    animator->CrossFade(name, 0.1f);
    currentAnimationName = name;
}

void EnemyAnimator::Idle() {
    Play("Idle");
}

void EnemyAnimator::Walk(float walkSpeed) {
    Play("Move", walkSpeed);
}
