#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "player/ItemCategory.h"

namespace hh {
class Transform;
}

class GridPoint;

// The point a throw lands on, already marked occupied; all empty when no point was found.
struct PointData {
    float posX = 0;
    float posZ = 0;
    hh::Ref<hh::Transform> pointTransform;
    hh::Ref<GridPoint> occupiedGridPoint;
};

// A floor cell as the phase brain asks it; the grid mode's cells implement it, so the brain
// needs no header of theirs.
class PlacementCell : public hh::Behaviour {
public:
    // Whether the point for `itemCategory` in front of the character is free and reachable.
    virtual bool IsPointAvailable(ItemCategory itemCategory, const hh::Vector3& playerForward,
                                  const hh::Vector3& playerPos) = 0;
    // The point for `itemCategory`, marked occupied at once.
    virtual PointData GetPointData(ItemCategory itemCategory, const hh::Vector3& playerForward) = 0;
    // The point GetPointData would choose, left as it is (for the placement preview).
    virtual PointData FindPoint(ItemCategory itemCategory, const hh::Vector3& playerForward) = 0;
};
