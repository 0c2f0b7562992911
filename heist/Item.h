#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class ItemData;
class ItemTarget;
class Taker;

// A piece of furniture that a carrier picks up, holds, and delivers to a target or drops.
class Item : public hh::Behaviour {
public:
    hh::Ref<ItemData> data;

    static void Describe(hh::TypeBuilder<Item>& type);

    void Awake() override;

    void AddTarget(ItemTarget& target);
    // A carrier takes the item: it moves into the carrier's hold pose and its targets light up.
    void Pickup(Taker& taker);
    // The player's carrier lets go: delivered to the nearest open target in reach, else dropped.
    void Release();
    // The end of every release: the item lies free and its carrier is let go.
    void OnReleaseDone();
    void Disable();

    // The nearest target that is not done and strictly closer than the reach; the earlier one of
    // equal distances. Null when none is in reach.
    ItemTarget* NearestTarget() const;

private:
    // Out of the hands, its own body again and no longer meeting its carrier, then on its release
    // layer.
    void LetGoOfCarrier();
    // The item's own kinematic body on, or off while it rides in its carrier's body.
    void SetOwnBody(bool own);
    void Deliver(ItemTarget& chosen);
    void Drop();
};
