/*
 * Fills two kinds of value that are not interchangeable: layer numbers, to compare with one
 * object's layer, and masks, with one bit for each named layer.
 */
#include "framework/LayersMaskHandler.h"

using hh::LayerMask;

void LayersMaskHandler::Awake() {
    Singleton::Awake();
    Default = LayerMask::NameToLayer("Default");
    HouseBlock = LayerMask::NameToLayer("House/Block");
    ItemHold = LayerMask::NameToLayer("Item/Hold");
    ItemCore = LayerMask::NameToLayer("Item/Core");
    ItemBody = LayerMask::NameToLayer("Item/Body");
    PickItemMask = LayerMask::GetMask("Item/Core");
    GridMask = LayerMask::GetMask("Grid/Cell");
    GridCoreMask = LayerMask::GetMask("Grid/Core");
    // Both bits are set: layers 8 and 9 would give 256 + 512 = 768.
    BlockPickUpMask = LayerMask::GetMask("Item/Core", "House/Block");
}

bool LayersMaskHandler::IsInNoiseLayer(int l) const {
    return l == ItemBody || l == HouseBlock;
}

void LayersMaskHandler::Describe(hh::TypeBuilder<LayersMaskHandler>& type) {
    type.Field("Wall_TAG", &LayersMaskHandler::Wall_TAG);
}
