#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

class Item;
class PlayerTaker;

// The trigger volume around the player: an enabled item entering it starts the pickup timer.
class PlayerPickupTrigger : public hh::Behaviour {
public:
    static constexpr float pickupDelay = 0.01f;

    hh::Ref<PlayerTaker> taker;
    hh::Ref<Item> item;
    hh::RoutineHandle pickupRoutine;

    static void Describe(hh::TypeBuilder<PlayerPickupTrigger>& type);

    void OnTriggerEnter(hh::Collider& other) override;
    // Any collider leaving cancels a pending or running fill.
    void OnTriggerExit(hh::Collider& other) override;

    void Reset() { item = nullptr; }
    hh::Routine PickupItem(hh::Ref<Item> target);
};
