#include "ui/UiEffects.h"

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"

void UiEffects::ShakeScale(hh::Transform& t, float scale, float duration) {
    float s = t.LocalScale().x + scale;
    hh::DOTween::Kill(t.gameObject());
    hh::DOScale(t, s, duration).SetEase(hh::Ease::Punch);
}
