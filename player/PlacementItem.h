#pragma once

#include "platform/core/Component.h"
#include "player/ItemCategory.h"
#include "player/PlacementCell.h"

// A grid item as the phase brain holds it; the grid mode's items implement it.
class PlacementItem : public hh::Behaviour {
public:
    ItemCategory category = ItemCategory::Common;

    // The placement check's result of this frame, shown as the item's tint.
    virtual void ApplyPlacementTint(bool isPointAvailable) = 0;
    // True while the tint is red: no throw then.
    virtual bool HasRedPlacement() const = 0;
    // Shows where a throw would put it: on `point`, or nowhere when the point is empty.
    virtual void PreviewPlacement(const PointData& point) = 0;
    // Leaves the hands and glides onto the point.
    virtual void GetThrown(const PointData& pointData) = 0;
};
