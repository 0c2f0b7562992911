/*
 * Turns trigger contacts into pickup attempts: an entry starts a short coroutine that hands the
 * item to the taker's timer, and an exit cancels both.
 */
#include "heist/PlayerPickupTrigger.h"

#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/PlayerTaker.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void PlayerPickupTrigger::Describe(hh::TypeBuilder<PlayerPickupTrigger>& type) {
    type.Field("taker", &PlayerPickupTrigger::taker);
}

void PlayerPickupTrigger::OnTriggerEnter(hh::Collider& other) {
    // One candidate at a time: `item` stays set until an exit or Reset.
    if (item || taker->item || taker->pickedUp) return;
    Item* entered = other.GetComponent<Item>();
    if (!entered) return;
    item = entered;
    if (entered->data->isEnable) {
        pickupRoutine = StartCoroutine(PickupItem(item));
    } else {
        item = nullptr;
    }
}

void PlayerPickupTrigger::OnTriggerExit(hh::Collider& /*other*/) {
    // Once the item is held, an exit must not disturb the taker's timers.
    if (!taker->pickedUp) {
        if (pickupRoutine) StopCoroutine(pickupRoutine);
        pickupRoutine = {};
        taker->StopPickupTimer();
    }
    item = nullptr;
}

hh::Routine PlayerPickupTrigger::PickupItem(hh::Ref<Item> target) {
    co_await hh::WaitForSeconds(pickupDelay);
    pickupRoutine = {};
    if (target) taker->StartPickupTimer(*target);
}
