/*
 * Turns a relative amount into an end scale, 1 and 0.2 becoming 1.2, for a punch-eased tween.
 */
#include "ui/UiEffects.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

void UiEffects::ShakeScale(hh::Transform& t, float scale, float duration) {
    float s = t.LocalScale().x + scale;
    hh::Tweens::Kill(t.gameObject());
    hh::Tweens::Scale(t, s, duration).SetEase(hh::Ease::Punch);
}
