/*
 * Runs the cycle of picking up, aiming and throwing one grid item. CheckItemPick stores the item
 * and enters Holding; from then on Update finds the cell underfoot and lets it judge the point
 * ahead, which drives the item's tint and preview. ThrowItem repeats that check, claims the point,
 * hands the item over and goes back to EmptyHands. ChangePhase keeps the puppet mode and the
 * holding colliders in step with the phase and tells the listeners last.
 */
#include "player/PlayerBrain.h"

#include "framework/LayersMaskHandler.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rig/Puppet.h"
#include "player/PlacementCell.h"
#include "player/PlacementItem.h"
#include "player/PlayerAnim.h"

namespace {

// With the origin raised by 1, the ray of 10 reaches 9 below the character's position.
constexpr float cellRayHeight = 1;
constexpr float cellRayLength = 10;

// Either holding collider may be left unset in the content and is then skipped.
void SetColliderEnabled(const hh::Ref<hh::Collider>& collider, bool enabled) {
    if (collider) collider->SetEnabled(enabled);
}

}  // namespace

void PlayerBrain::Describe(hh::TypeBuilder<PlayerBrain>& type) {
    type.Field("currentPhase", &PlayerBrain::currentPhase)
        .Field("common_extraHoldingCollider", &PlayerBrain::common_extraHoldingCollider)
        .Field("wall_extraHoldingCollider", &PlayerBrain::wall_extraHoldingCollider)
        .Method("ThrowItem", &PlayerBrain::ThrowItem);
}

void PlayerBrain::Awake() {
    hh::Application::targetFrameRate = 60;
    Singleton::Awake();
    rigidbody = GetComponent<hh::Rigidbody>();
    pAnim = GetComponent<PlayerAnim>();
    // The search starts at the root, since the puppet may sit beside this object and not below it.
    // It may also be absent, so each use tests it.
    puppet = transform().Root().gameObject().GetComponentInChildren<hh::Puppet>();
}

void PlayerBrain::Update() {
    if (currentPhase != PlayerPhase::Holding) return;
    if (PlacementCell* cell = GetGridCell()) CheckPlacement(*cell);
}

void PlayerBrain::SetRun(int value) {
    pAnim->ControlRunAnim(value);
    run = value;
}

void PlayerBrain::CheckItemPick(PlacementItem& item) {
    // Stored before the phase changes, because ChangePhase reads the item's category to pick a
    // collider.
    currentPickedUpItem = item;
    ChangePhase(PlayerPhase::Holding);
}

void PlayerBrain::ThrowItem() {
    if (currentPhase != PlayerPhase::Holding) return;
    PlacementCell* cell = GetGridCell();
    if (!cell) return;
    // Checked again here: the point may have been taken since this frame's check.
    CheckPlacement(*cell);
    PlacementItem& item = *currentPickedUpItem;
    // The tint that CheckPlacement has just set is also the verdict, so the throw agrees with what
    // the player sees.
    if (item.HasRedPlacement()) return;
    // This call marks the point occupied, so it comes after the refusals above.
    PointData point = cell->GetPointData(item.category, transform().Forward());
    // A wall piece facing no side point has nowhere to go and stays in the hands.
    if (!point.pointTransform) return;
    item.GetThrown(point);
    // Cleared before the phase event, so its listeners no longer find a held item.
    currentPickedUpItem = nullptr;
    ChangePhase(PlayerPhase::EmptyHands);
}

void PlayerBrain::CheckPlacement(PlacementCell& cell) {
    PlacementItem& item = *currentPickedUpItem;
    hh::Vector3 forward = transform().Forward();
    bool available = cell.IsPointAvailable(item.category, forward, transform().Position());
    item.ApplyPlacementTint(available);
    // FindPoint claims nothing, which lets the preview run every frame; the empty record takes the
    // preview away.
    item.PreviewPlacement(available ? cell.FindPoint(item.category, forward) : PointData{});
}

void PlayerBrain::ChangePhase(PlayerPhase phase) {
    if (phase == PlayerPhase::Holding) {
        if (puppet) puppet->mode = hh::PuppetMode::Kinematic;
        bool wall = currentPickedUpItem->category == ItemCategory::Wall;
        // One collider goes on, chosen by category; emptying the hands turns both off, so the
        // choice need not be remembered.
        SetColliderEnabled(wall ? wall_extraHoldingCollider : common_extraHoldingCollider, true);
    } else if (phase == PlayerPhase::EmptyHands) {
        if (puppet) puppet->mode = hh::PuppetMode::Active;
        SetColliderEnabled(common_extraHoldingCollider, false);
        SetColliderEnabled(wall_extraHoldingCollider, false);
    }
    // Written before the event, so a listener that reads currentPhase sees the new value.
    currentPhase = phase;
    OnPhaseChange.Invoke(phase);
}

PlacementCell* PlayerBrain::GetGridCell() {
    hh::RaycastHit hit;
    hh::Vector3 origin = transform().Position() + hh::math::Up * cellRayHeight;
    if (hh::Physics::Raycast(origin, -hh::math::Up, hit, cellRayLength,
                             LayersMaskHandler::Instance().GridCoreMask))
        return hit.collider->GetComponent<PlacementCell>();
    // The placement check and a throw may both ask in one frame; one line tells it.
    if (notOnGridFrame != hh::Time::frameCount) {
        // The field starts at -1, which matches no frame number, so the first miss is reported.
        notOnGridFrame = hh::Time::frameCount;
        hh::Debug::LogError("Player is not on grid");
    }
    return nullptr;
}
