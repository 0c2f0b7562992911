#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"

namespace hh {
class Collider;
}

class ItemPickUpData;
class PlayerBrain;

// Finds the grid item within reach of the empty-handed character and runs its pick timer; a
// house wall between them keeps a piece of furniture out of reach.
class PlayerPickUp : public hh::Behaviour {
public:
    std::array<hh::Ref<hh::Collider>, 1> overlappedColliders;
    hh::Ref<PlayerBrain> pBrain;
    hh::Ref<ItemPickUpData> currentPick;
    hh::RaycastHit pickRaycastHit;

    void Awake() override;
    void Update() override;
    void OnDrawGizmos() override;

private:
    // A house wall (a collider tagged as walls are) is the first thing along `pickDir`.
    bool IsBlockedByWalls(const hh::Vector3& pickDir);
    void StopCurrent();
};
