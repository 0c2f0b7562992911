/*
 * Takes an item in two steps: a touch only records it in `pending`, and the next FixedUpdate hands
 * it to the carrier. CanTake guards both steps, because the chase, the item or the carrier may
 * have changed in between.
 */
#include "enemy/EnemyPickupTrigger.h"

#include <utility>

#include "enemy/EnemyData.h"
#include "enemy/EnemyTaker.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "heist/ItemStateEnum.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void EnemyPickupTrigger::Describe(hh::TypeBuilder<EnemyPickupTrigger>& type) {
    type.Field("data", &EnemyPickupTrigger::data);
}

void EnemyPickupTrigger::Start() {
    // The listener keeps a Ref and tests it, since the event belongs to another component and may
    // be raised after this one is gone.
    data->OnPickup.AddListener([self = hh::Ref<EnemyPickupTrigger>(this)] {
        if (self) self->DisableCollider();
    });
}

void EnemyPickupTrigger::OnTriggerEnter(hh::Collider& other) {
    Item* item = other.gameObject().GetComponent<Item>();
    if (item && CanTake(*item)) pending = item;
}

void EnemyPickupTrigger::FixedUpdate() {
    // Emptying `pending` first means a touch is tried once, even when the second check refuses it.
    hh::Ref<Item> item = std::exchange(pending, nullptr);
    if (!item || !CanTake(*item)) return;
    // The previous holder must let go before the item gets its new carrier.
    if (item->data->taker) item->data->taker->Release();
    item->Pickup(*data->taker);
}

bool EnemyPickupTrigger::CanTake(Item& item) const {
    const EnemyTaker& taker = *data->taker;
    if (taker.GetItem() || taker.pickedUp) return false;
    // Delivered between two of his chase checks: it is on its target and the round counts it.
    if (!item.data->isEnable || item.data->state == ItemStateEnum::Done) return false;
    bool attacking = data->attackingToItem || data->attackingToPlayer;
    // During a chase only the chased item passes; with no chase running, any item that got this
    // far does.
    return !attacking || &item == data->underAttackItem.Get();
}

void EnemyPickupTrigger::EnableCollider() {
    if (hh::Collider* collider = GetComponent<hh::Collider>()) collider->SetEnabled(true);
}

void EnemyPickupTrigger::DisableCollider() {
    if (hh::Collider* collider = GetComponent<hh::Collider>()) collider->SetEnabled(false);
}
