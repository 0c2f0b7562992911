#include "enemy/EnemyPickupTrigger.h"

#include "enemy/EnemyData.h"
#include "enemy/EnemyTaker.h"
#include "heist/Item.h"
#include "heist/ItemData.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void EnemyPickupTrigger::Describe(hh::TypeBuilder<EnemyPickupTrigger>& type) {
    type.Field("data", &EnemyPickupTrigger::data);
}

void EnemyPickupTrigger::Start() {
    data->OnPickup += [self = hh::Ref<EnemyPickupTrigger>(this)] {
        if (self) self->DisableCollider();
    };
}

void EnemyPickupTrigger::OnTriggerEnter(hh::Collider& other) {
    EnemyTaker& taker = *data->taker;
    if (taker.GetItem() || taker.pickedUp) return;
    Item* item = other.gameObject().GetComponent<Item>();
    if (!item) return;
    bool attacking = data->attackingToItem || data->attackingToPlayer;
    if (attacking && item != data->underAttackItem.Get()) return;
    if (item->data->taker) item->data->taker->Release();
    item->Pickup(taker);
}

void EnemyPickupTrigger::EnableCollider() {
    if (hh::Collider* collider = GetComponent<hh::Collider>()) collider->SetEnabled(true);
}

void EnemyPickupTrigger::DisableCollider() {
    if (hh::Collider* collider = GetComponent<hh::Collider>()) collider->SetEnabled(false);
}
