/*
 * Ties a navigation obstacle to its item's pickup and release events.
 */
#include "heist/WallSideObstacle.h"

#include "heist/Item.h"
#include "heist/ItemData.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshObstacle.h"

void WallSideObstacle::Describe(hh::TypeBuilder<WallSideObstacle>& type) {
    type.Field("item", &WallSideObstacle::item);
}

void WallSideObstacle::Start() {
    // An item that is inactive at this point gets no handlers.
    if (!item->gameObject().ActiveSelf()) return;
    hh::Ref<WallSideObstacle> self = this;
    // The handlers live in the item's data, so each checks that this component still exists.
    item->data->onPickup += [self] {
        if (self) self->SetObstacleEnabled(false);
    };
    item->data->onRelease += [self] {
        if (self) self->SetObstacleEnabled(true);
    };
}

void WallSideObstacle::SetObstacleEnabled(bool enabled) {
    if (auto* obstacle = GetComponent<hh::NavMeshObstacle>()) obstacle->SetEnabled(enabled);
}
