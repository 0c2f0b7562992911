/*
 * Runs the player's pickup from the filling ring to the item in the arms, and the release after
 * it. StartPickupTimer tweens the ring; on completion the carrier turns to a heading where the
 * load fits, records the item and calls the item's Pickup. Pickup here sets hands, puppet and
 * trigger for holding, and Release undoes that. The item's state and `pickedUp` tell the stages
 * apart.
 */
#include "heist/PlayerTaker.h"

#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/PlayerPickupTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/DiscShape.h"
#include "platform/render/Gizmos.h"
#include "platform/rig/LimbIK.h"
#include "platform/rig/Puppet.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float holdMappingWeight = 0;
constexpr float freeMappingWeight = 0.8f;

void SetSolver(const hh::Ref<hh::LimbIK>& solver, hh::Transform* target, bool enabled) {
    if (!solver) return;
    // When switching off, the solver keeps its last target and the one passed in is ignored.
    if (enabled) solver->target = target;
    solver->SetEnabled(enabled);
}

}  // namespace

void PlayerTaker::Describe(hh::TypeBuilder<PlayerTaker>& type) {
    type.Base<Taker>()
        .Field("clickOnRelease", &PlayerTaker::clickOnRelease)
        .Field("pickupDuration", &PlayerTaker::pickupDuration)
        .Field("pickupTimerDisc", &PlayerTaker::pickupTimerDisc)
        .Field("pickupTrigger", &PlayerTaker::pickupTrigger)
        .Field("onPickupTimerStart", &PlayerTaker::onPickupTimerStart)
        .Field("onPickupTimerStop", &PlayerTaker::onPickupTimerStop)
        .Field("onPickup", &PlayerTaker::onPickup)
        .Field("onRelease", &PlayerTaker::onRelease);
}

void PlayerTaker::Start() {
    if (pickupTimerDisc) pickupTimerDisc->color = {1, 1, 1, 0};
}

void PlayerTaker::OnDrawGizmos() {
    if (!item) return;
    hh::Gizmos::color = hh::Color::White();
    hh::Gizmos::DrawLine(transform().Position(), item->transform().Position());
}

void PlayerTaker::Update() {
    int button = clickOnRelease ? 1 : 0;
    if (!hh::Input::GetMouseButtonUp(button) || !pickedUp || !item) return;
    // Raised before the item's Release, while this carrier still holds the item.
    onRelease.Invoke();
    item->Release();
}

void PlayerTaker::StartPickupTimer(Item& target) {
    target.data->state = ItemStateEnum::PickingUp;
    // A ring still fading or emptying would write to the same disc as the new fill.
    stopPickupTimerTween.Kill();
    onPickupTimerStart.Invoke();
    hh::Ref<PlayerTaker> self = this;
    hh::Ref<Item> pending = &target;
    // The angle grows evenly to 6.3, just over a full turn (about 6.283). Alpha is half the angle,
    // so it reaches 1 at angle 2, roughly 0.32 s into the default 1 s fill.
    startPickupTimerTween =
        hh::Tweens::Float(0, fullAngle, pickupDuration, [self](float v) { self->SetDisc(v, 0.5f * v); })
            .SetEase(hh::Ease::Linear)
            .SetTarget(*this)
            .OnComplete([self, pending] {
                // The pickup goes on only if the item still exists and nothing has changed its
                // state since the fill began.
                if (!pending || pending->data->state != ItemStateEnum::PickingUp) return;
                // No heading where the load fits in the hands: the item stays where it lies.
                if (!self->FaceWhereLoadFits(*pending)) {
                    pending->data->state = ItemStateEnum::None;
                    self->StopPickupTimer();
                    return;
                }
                // Fades alpha from 0.5 to 0 and leaves the angle alone; Pickup is what resets the
                // angle.
                self->stopPickupTimerTween = hh::Tweens::Float(1, 0, fadeDuration, [self](float v) {
                                                 self->SetDiscAlpha(0.5f * v);
                                             }).SetTarget(*self);
                self->SetItem(pending.Get());
                pending->Pickup(*self);
            });
}

void PlayerTaker::StopPickupTimer() {
    // An item that is set but not yet held is one whose pickup has been accepted but not finished;
    // stopping now gives it up.
    if (!pickedUp && item) {
        item->data->state = ItemStateEnum::None;
        SetItem(nullptr);
    }
    // Tested before Kill, so that the event is raised only for a fill that is still active.
    if (startPickupTimerTween.IsActive()) onPickupTimerStop.Invoke();
    startPickupTimerTween.Kill();
    float from = pickupTimerDisc ? pickupTimerDisc->angRadiansEnd : 0;
    hh::Ref<PlayerTaker> self = this;
    // Emptying takes pickupDuration / 6.3, about 0.16 s by default, whatever angle it starts from.
    stopPickupTimerTween =
        hh::Tweens::Float(from, 0, pickupDuration / fullAngle, [self](float v) { self->SetDisc(v, v); })
            .SetEase(hh::Ease::Linear)
            .SetTarget(*this);
}

void PlayerTaker::Pickup(hh::Transform* left, hh::Transform* right, Item& target) {
    if (pickupTimerDisc) pickupTimerDisc->angRadiansEnd = 0;
    SetItem(&target);
    SetSolver(leftHandIK, left, true);
    SetSolver(rightHandIK, right, true);
    if (puppet) puppet->mappingWeight = holdMappingWeight;
    SetPins(1);
    if (puppet) puppet->mode = hh::PuppetMode::Kinematic;
    pickedUp = true;
    onPickup.Invoke();
    pickupTrigger->SetEnabled(false);
}

void PlayerTaker::Release() {
    SetSolver(leftHandIK, nullptr, false);
    SetSolver(rightHandIK, nullptr, false);
    if (puppet) puppet->mappingWeight = freeMappingWeight;
    SetPins(0);
    PlayerPickupTrigger& trigger = *pickupTrigger;
    // A leftover item in the trigger would make its OnTriggerEnter return at once, so it is
    // cleared before the trigger comes back on.
    trigger.Reset();
    trigger.SetEnabled(true);
    // Started before `item` is cleared, because it needs the item. It also returns the puppet to
    // active mode once the item is clear of the carrier.
    StartCoroutine(EnableCollisionByDistance(this, item));
    SetItem(nullptr);
    pickedUp = false;
}

void PlayerTaker::SetDisc(float angle, float alpha) {
    if (!pickupTimerDisc) return;
    pickupTimerDisc->angRadiansEnd = angle;
    SetDiscAlpha(alpha);
}

void PlayerTaker::SetDiscAlpha(float alpha) {
    if (pickupTimerDisc) pickupTimerDisc->color = pickupTimerDisc->color.WithAlpha(alpha);
}
