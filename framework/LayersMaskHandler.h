#pragma once

#include <string>

#include "framework/Singleton.h"
#include "platform/core/LayerMask.h"
#include "platform/core/TypeRegistry.h"

// The game's physics layers and masks, resolved from their names once when created; a name the
// project does not define gives layer -1 and no mask bit.
class LayersMaskHandler : public TarvuUtility::Singleton<LayersMaskHandler> {
public:
    int Default = -1;
    int HouseBlock = -1;
    int ItemHold = -1;
    int ItemCore = -1;
    int ItemBody = -1;
    hh::LayerMask PickItemMask;
    hh::LayerMask BlockPickUpMask;
    hh::LayerMask GridMask;
    hh::LayerMask GridCoreMask;
    std::string Wall_TAG = "Wall";

    void Awake() override;

    static void Describe(hh::TypeBuilder<LayersMaskHandler>& type);

    // Whether layer `l` makes noise: "Item/Body" or "House/Block".
    bool IsInNoiseLayer(int l) const;
};
