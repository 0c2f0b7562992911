#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class Item;

// Opens the navigation obstacle beside a wall item while the item is picked up, and closes it
// again when the player releases it.
class WallSideObstacle : public hh::Behaviour {
public:
    hh::Ref<Item> item;

    static void Describe(hh::TypeBuilder<WallSideObstacle>& type);

    void Start() override;

private:
    void SetObstacleEnabled(bool enabled);
};
