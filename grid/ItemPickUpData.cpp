/*
 * Runs a countdown that ends in picking the item up, and shows it on a disc. StartPickTimer
 * refills the time, fades the disc in and starts the coroutine, which drains the time while the
 * item is on the ground and contact lasts; StopPickTimer refills it, fades out and ends the
 * coroutine. The fades write the disc's colour, the countdown its start angle.
 */
#include "grid/ItemPickUpData.h"

#include "grid/ItemBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/DiscShape.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float fadeInDuration = 1;
constexpr float fadeOutDuration = 0.5f;

}  // namespace

void ItemPickUpData::Describe(hh::TypeBuilder<ItemPickUpData>& type) {
    type.Field("timerDiscShape", &ItemPickUpData::timerDiscShape)
        .Field("defaultPickupDuration", &ItemPickUpData::defaultPickupDuration);
}

void ItemPickUpData::Awake() {
    _itemBase = GetComponent<ItemBase>();
    if (!timerDiscShape) timerDiscShape = GetComponentInChildren<hh::DiscShape>();
    _itemBase->onGround = true;
    previewDiscColor = timerDiscShape->color.WithAlpha(0);
    timerDiscShape->color = previewDiscColor;
}

void ItemPickUpData::StartPickTimer() {
    inPickUpContact = true;
    currentPickupElapsed = defaultPickupDuration;
    hh::Ref<ItemPickUpData> self = this;
    hh::Tweens::Float(0, 1, fadeInDuration, [self](float v) { self->SetDiscAlpha(v); }).SetTarget(*this);
    StartCoroutine(Countdown());
}

void ItemPickUpData::StopPickTimer() {
    inPickUpContact = false;
    currentPickupElapsed = defaultPickupDuration;
    hh::Ref<ItemPickUpData> self = this;
    hh::Tweens::Float(1, 0, fadeOutDuration, [self](float v) { self->SetDiscAlpha(v); })
        .SetEase(hh::Ease::Linear)
        .SetTarget(*this);
    StopAllCoroutines();
}

hh::Routine ItemPickUpData::Countdown() {
    while (_itemBase->onGround && inPickUpContact) {
        if (currentPickupElapsed > 0) {
            currentPickupElapsed -= hh::Time::deltaTime;
            // The elapsed share: with a duration of 2 and 0.5 left, (0.5 - 2) / -2 = 0.75, which
            // puts the start angle at 270 - 360 = -90 degrees.
            float t = defaultPickupDuration == 0
                          ? 0
                          : hh::math::Clamp01((currentPickupElapsed - defaultPickupDuration) /
                                              -defaultPickupDuration);
            timerDiscShape->angRadiansStart = (t * 360 - 360) * hh::math::Deg2Rad;
        } else {
            // Reached the frame after the time ran out, since a pass either drains the time or
            // picks.
            _itemBase->GetPickedUp();
            currentPickupElapsed = defaultPickupDuration;
        }
        co_await hh::NextFrame();
    }
}

void ItemPickUpData::SetDiscAlpha(float alpha) {
    previewDiscColor.a = alpha;
    timerDiscShape->color = previewDiscColor;
}
