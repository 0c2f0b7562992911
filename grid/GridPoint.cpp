/*
 * Keeps whether a placement point is taken and, for a noise-stopping point, passes each change on
 * to its wall. Start links such a point to the piece standing there and to the NoiseWall above it
 * in the hierarchy.
 */
#include "grid/GridPoint.h"

#include "framework/LayersMaskHandler.h"
#include "grid/ItemBase.h"
#include "grid/NoiseWall.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

constexpr float pieceRayLength = 5;
constexpr float noiseHeight = 0.5f;

}  // namespace

void GridPoint::Describe(hh::TypeBuilder<GridPoint>& type) {
    type.Field("StopsNoise", &GridPoint::StopsNoise);
}

void GridPoint::Start() {
    if (!StopsNoise) return;
    SetOccupied(true);
    hh::Vector3 position = transform().Position();
    hh::RaycastHit hit;
    // Starts one unit below the point and, being 5 long, ends four above it.
    if (!hh::Physics::Raycast(position - hh::math::Up, hh::math::Up, hit, pieceRayLength,
                              LayersMaskHandler::Instance().PickItemMask)) {
        hh::Debug::LogError("noise stopper default not found");
        return;
    }
    hh::GameObject& piece = hit.collider->gameObject();
    if (auto* item = piece.GetComponent<ItemBase>()) item->defaultGridPoint = this;
    noiseWall = GetComponentInParent<NoiseWall>();
    // The wall is used unchecked, so a noise-stopping point needs a NoiseWall among its parents.
    noiseWall->InitNoiseParticles(position + hh::math::Up * noiseHeight, -piece.transform().Forward());
}

void GridPoint::SetOccupied(bool value) {
    _occupied = value;
    // Inverted: a freed point turns the noise on.
    if (StopsNoise && noiseWall) noiseWall->ControlNoise(!value);
}
