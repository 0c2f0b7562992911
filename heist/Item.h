#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class BoxCollider;
class Rigidbody;
}  // namespace hh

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
    // Out of the carrier's hands: its own body again and no longer meeting its carrier, and only
    // then on its release layer, so that no move that follows pushes the carrier.
    void LetGoOfCarrier();
    void Disable();

    // The nearest target that is not done and strictly closer than the reach; the earlier one of
    // equal distances. Null when none is in reach.
    ItemTarget* NearestTarget() const;
    // Whether the item's boxes, turned by `turn` about `pivot` and then moved by `offset`, stay
    // clear of everything they collide with but themselves and the body `carrier`.
    bool Fits(const hh::Vector3& pivot, const hh::Quaternion& turn, const hh::Vector3& offset,
              const hh::Rigidbody* carrier) const;
    // Whether the item, in its hold pose under `holder` turned by `turn` about `pivot`, would stay
    // clear of everything it collides with but itself and the body `carrier`.
    bool FitsInHands(const hh::Transform& holder, const hh::Vector3& pivot, const hh::Quaternion& turn,
                     const hh::Rigidbody* carrier) const;

private:
    // Whether a box of this item at `centre` with half extents `half`, turned `rotation`, meets
    // nothing but the item itself and the body `carrier`.
    bool BoxClear(const hh::BoxCollider& box, const hh::Vector3& centre, const hh::Quaternion& rotation,
                  const hh::Rigidbody* carrier) const;
    // The item's own kinematic body on, or off while it rides in its carrier's body.
    void SetOwnBody(bool own);
    void Deliver(ItemTarget& chosen);
    void Drop();
    // How far ahead of the carrier a drop lands: `releaseDistance`, or short of what is in the way.
    float DropReach(const hh::Vector3& carrier, const hh::Vector3& forward) const;
    // Whether a floor lies under a landing point: a drop never leaves an item in the air.
    bool FloorUnder(const hh::Vector3& point) const;
};
