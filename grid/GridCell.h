#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "player/PlacementCell.h"

namespace hh {
struct RaycastHit;
class Transform;
}  // namespace hh

class GridPoint;

// One floor cell of the grid: furniture goes on its centre point, wall pieces on the side point
// the character faces. It answers whether that point is free and reachable, and reserves it for
// a throw.
class GridCell : public PlacementCell {
public:
    using PointData = ::PointData;

    // Side points are found by ray; the list is kept for content.
    std::vector<hh::Ref<hh::Transform>> sides;
    hh::Ref<hh::Transform> center;
    hh::Vector3 centerPos{0};
    hh::Ref<GridPoint> centerGridPoint;

    static void Describe(hh::TypeBuilder<GridCell>& type);

    // Creation: the centre's position and point.
    void Awake() override;

    bool IsPointAvailable(ItemCategory itemCategory, const hh::Vector3& playerForward,
                          const hh::Vector3& playerPos) override;
    PointData GetPointData(ItemCategory itemCategory, const hh::Vector3& playerForward) override;
    // The point GetPointData would choose, left as it is.
    PointData FindPoint(ItemCategory itemCategory, const hh::Vector3& playerForward) override;

private:
    // The side point's collider within reach of the centre along `forward`.
    bool FindSide(const hh::Vector3& forward, hh::RaycastHit& hit) const;
    // Nothing of the blocking layers lies in the sphere's path straight ahead of the character.
    static bool CorridorFree(const hh::Vector3& playerPos, const hh::Vector3& playerForward, float length);
};
