#include "grid/PlayerPickUp.h"

#include "framework/LayersMaskHandler.h"
#include "grid/ItemBase.h"
#include "grid/ItemPickUpData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Gizmos.h"
#include "player/PlayerBrain.h"

namespace {

constexpr float reach = 1;
constexpr float wallRayLength = 10;

}  // namespace

void PlayerPickUp::Awake() {
    pBrain = GetComponent<PlayerBrain>();
}

void PlayerPickUp::Update() {
    overlappedColliders[0] = nullptr;
    if (pBrain->currentPhase != PlayerPhase::EmptyHands) return;
    const LayersMaskHandler& masks = LayersMaskHandler::Instance();
    hh::Physics::OverlapSphereNonAlloc(transform().Position(), reach, overlappedColliders, masks.PickItemMask,
                                       true);
    hh::Collider* found = overlappedColliders[0].Get();
    if (!found) {
        // An item gliding onto its point is out of the pick layer for a moment; it is still the
        // current pick, so it lands without starting a new timer under the character.
        if (currentPick && currentPick->_itemBase->onGround) StopCurrent();
        return;
    }
    ItemPickUpData* candidate = found->GetComponent<ItemPickUpData>();
    if (candidate == currentPick.Get()) return;
    if (currentPick) {
        // The new candidate is taken up in a later frame.
        StopCurrent();
        return;
    }
    if (!candidate) return;
    hh::Vector3 direction = candidate->transform().Position() - transform().Position();
    if (IsBlockedByWalls(direction) && !candidate->gameObject().CompareTag(masks.Wall_TAG)) return;
    currentPick = candidate;
    candidate->StartPickTimer();
}

void PlayerPickUp::OnDrawGizmos() {
    hh::Gizmos::color = hh::Color::Red();
    hh::Gizmos::DrawWireSphere(transform().Position(), reach);
}

bool PlayerPickUp::IsBlockedByWalls(const hh::Vector3& pickDir) {
    const LayersMaskHandler& masks = LayersMaskHandler::Instance();
    if (!hh::Physics::Raycast(transform().Position(), hh::math::Normalized(pickDir), pickRaycastHit,
                              wallRayLength, masks.BlockPickUpMask))
        return false;
    return pickRaycastHit.collider->gameObject().CompareTag(masks.Wall_TAG);
}

void PlayerPickUp::StopCurrent() {
    currentPick->StopPickTimer();
    currentPick = nullptr;
}
