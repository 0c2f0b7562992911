/*
 * Finds the point of a cell where an item would land and tells whether it can go there. Common
 * items use the centre; Wall items use the side point struck by a ray from the centre along the
 * player's facing; other categories get no point. IsPointAvailable and FindPoint only look, while
 * GetPointData also reserves. It does not test whether the point is taken, so ask IsPointAvailable
 * first.
 */
#include "grid/GridCell.h"

#include <glm/geometric.hpp>

#include "framework/LayersMaskHandler.h"
#include "grid/GridPoint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

constexpr float sideReach = 1.25f;
constexpr float corridorRadius = 0.5f;

GridPoint* PointOf(const hh::RaycastHit& hit) {
    return hit.collider->GetComponent<GridPoint>();
}

}  // namespace

void GridCell::Describe(hh::TypeBuilder<GridCell>& type) {
    type.Field("sides", &GridCell::sides).Field("center", &GridCell::center);
}

void GridCell::Awake() {
    centerPos = center->Position();
    centerGridPoint = center->gameObject().GetComponent<GridPoint>();
}

bool GridCell::IsPointAvailable(ItemCategory itemCategory, const hh::Vector3& playerForward,
                                const hh::Vector3& playerPos) {
    hh::Vector3 forward = hh::math::Normalized(playerForward);
    if (itemCategory == ItemCategory::Common) {
        if (centerGridPoint->occupied()) return false;
        // The sweep follows the facing, not the line to the point, and is as long as the distance
        // to it, so things farther off do not block.
        return CorridorFree(playerPos, forward, glm::distance(playerPos, centerPos));
    }
    if (itemCategory != ItemCategory::Wall) return false;
    hh::RaycastHit hit;
    if (!FindSide(playerForward, hit)) return false;
    GridPoint* point = PointOf(hit);
    // A struck collider without a GridPoint counts as unavailable.
    if (!point || point->occupied()) return false;
    return CorridorFree(playerPos, forward, glm::distance(playerPos, hit.collider->transform().Position()));
}

GridCell::PointData GridCell::GetPointData(ItemCategory itemCategory, const hh::Vector3& playerForward) {
    PointData data = FindPoint(itemCategory, playerForward);
    // Reserved before the item lands, so the point already reads as occupied during the flight.
    if (data.occupiedGridPoint) data.occupiedGridPoint->SetOccupied(true);
    return data;
}

GridCell::PointData GridCell::FindPoint(ItemCategory itemCategory, const hh::Vector3& playerForward) {
    // Only x and z are passed on; the item adds its own resting height.
    if (itemCategory == ItemCategory::Common) return {centerPos.x, centerPos.z, center, centerGridPoint};
    hh::RaycastHit hit;
    // The empty result has no transform, which ItemBase::PreviewPlacement takes as nothing to
    // show.
    if (itemCategory != ItemCategory::Wall || !FindSide(playerForward, hit)) return {};
    hh::Transform& side = hit.collider->transform();
    hh::Vector3 position = side.Position();
    return {position.x, position.z, side, PointOf(hit)};
}

bool GridCell::FindSide(const hh::Vector3& forward, hh::RaycastHit& hit) const {
    return hh::Physics::Raycast(center->Position(), forward, hit, sideReach,
                                LayersMaskHandler::Instance().GridMask);
}

bool GridCell::CorridorFree(const hh::Vector3& playerPos, const hh::Vector3& playerForward, float length) {
    hh::RaycastHit hit;
    return !hh::Physics::SphereCast(playerPos, corridorRadius, playerForward, hit, length,
                                    LayersMaskHandler::Instance().BlockPickUpMask);
}
