#pragma once

#include <vector>

#include "heist/Item.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Collider;
class LimbIK;
class Puppet;
class Transform;
}  // namespace hh

// A carrier: the part of a character that holds an item in front of its body with its hands on it.
class Taker : public hh::Behaviour {
public:
    // The muscles pinned while holding (the arms and hands of the rig).
    static constexpr int heldMuscles[] = {8, 9, 10, 12, 13, 14};
    static constexpr float collisionRestoreDistance = 0.3f;

    hh::Ref<hh::Puppet> puppet;
    hh::Ref<hh::Transform> itemPlaceHolder;
    hh::Ref<hh::LimbIK> leftHandIK;
    hh::Ref<hh::LimbIK> rightHandIK;
    bool pickedUp = false;
    hh::Ref<Item> item;
    hh::Ref<Item> ignoredItem;

    static void Describe(hh::TypeBuilder<Taker>& type);

    // Takes the pose for `item` with the hands on `left` and `right`.
    virtual void Pickup(hh::Transform* left, hh::Transform* right, Item& item) = 0;
    // Frees the carrier after its item has been put down.
    virtual void Release() = 0;

    void SetItem(Item* value);
    Item* GetItem() const { return item.Get(); }
    Item* GetIgnoredItem() const { return ignoredItem.Get(); }
    void SetIgnoredItem(Item* value) { ignoredItem = value; }
    // Switches collisions between this carrier (its colliders and its puppet's) and the item off or on.
    void IgnoreItemCollision(bool ignore, Item* value);
    // Whether the held item, turned with this carrier by `turn` about the carrier's position, stays
    // clear of everything it collides with; true with empty hands, false while it is still on its
    // way into the hands.
    bool LoadFits(const hh::Quaternion& turn);
    // Turns this carrier by the smallest of a few steps about its position to where `load`, in the
    // hands, would stay clear of walls and furniture; false, unturned, when no heading fits. Taking
    // an item while facing a wall would otherwise put the load through the wall.
    bool FaceWhereLoadFits(const Item& load);
    // Collisions with the item stay off until this carrier is 0.3 farther from it than now, the item
    // lies free and their colliders' bounds are apart; then `taker`'s puppet becomes active.
    hh::Routine EnableCollisionByDistance(hh::Ref<Taker> taker, hh::Ref<Item> value);

protected:
    void SetPins(float pinWeight);

private:
    // The carrier's colliders: on it and its shown descendants. The list is refilled at each call
    // and kept for its storage: pickups allocate nothing.
    std::vector<hh::Collider*>& OwnColliders();
    bool Touches(const Item& value);

    std::vector<hh::Collider*> ownColliders;
};
