#pragma once

#include "heist/Taker.h"
#include "platform/content/EventBinding.h"
#include "platform/tween/Tween.h"

namespace hh {
class DiscShape;
}
class PlayerPickupTrigger;

// The player's carrier: a ring fills around the character next to an item, then the item jumps
// into its arms; lifting the finger lets it go.
class PlayerTaker : public Taker {
public:
    static constexpr float fullAngle = 6.3f;
    static constexpr float fadeDuration = 0.3f;

    bool clickOnRelease = false;
    float pickupDuration = 1;
    hh::Ref<hh::DiscShape> pickupTimerDisc;
    // The trigger that finds items for this carrier: off while an item is held.
    hh::Ref<PlayerPickupTrigger> pickupTrigger;
    hh::Tween startPickupTimerTween;
    hh::Tween stopPickupTimerTween;
    // Moments content reacts to (sounds): the ring starts filling, a filling ring is cut off, the
    // item is in the arms, the release button lets it go.
    hh::BindableEvent onPickupTimerStart;
    hh::BindableEvent onPickupTimerStop;
    hh::BindableEvent onPickup;
    hh::BindableEvent onRelease;

    static void Describe(hh::TypeBuilder<PlayerTaker>& type);

    // Before the first frame: the ring is white and fully transparent.
    void Start() override;
    // Each frame: a release of the release button lets the held item go.
    void Update() override;
    // A line to the item, among the debug drawings.
    void OnDrawGizmos() override;

    void StartPickupTimer(Item& target);
    void StopPickupTimer();
    void Pickup(hh::Transform* left, hh::Transform* right, Item& target) override;
    void Release() override;

private:
    void SetDisc(float angle, float alpha);
    void SetDiscAlpha(float alpha);
};
