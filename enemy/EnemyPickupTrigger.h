#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

class EnemyData;
class Item;

// The enemy's reach: live only during a chase, it takes the chased item that touches it, out of
// the player's hands if need be.
class EnemyPickupTrigger : public hh::Behaviour {
public:
    hh::Ref<EnemyData> data;
    hh::RoutineHandle pickupRoutine;
    // The item that touched the trigger, taken at the next physics step: the take switches this
    // collider off, which must not happen while the physics system is delivering its events.
    hh::Ref<Item> pending;

    static void Describe(hh::TypeBuilder<EnemyPickupTrigger>& type);

    // The collider goes off as soon as the carrier has taken an item.
    void Start() override;
    void OnTriggerEnter(hh::Collider& other) override;
    void FixedUpdate() override;

    void EnableCollider();
    void DisableCollider();

private:
    bool CanTake(Item& item) const;
};
