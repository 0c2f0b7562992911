/*
 * Takes an item from its grid point to the player's hands and on to its next point. GetPickedUp
 * and GetThrown update the state and start coroutines that move the transform frame by frame;
 * between them a joint holds the item, and SetOnHold switches between the two. lastGridPoint is
 * the point the item stands on or flies to. Preview and throw share the same landing functions, so
 * the hologram shows the pose the item will take.
 */
#include "grid/ItemBase.h"

#include <glm/geometric.hpp>

#include "framework/LayersMaskHandler.h"
#include "grid/GridPoint.h"
#include "grid/ItemExtraObjects.h"
#include "grid/ItemHologram.h"
#include "grid/ItemPlaceHolder.h"
#include "grid/ItemsTint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerBrain.h"

namespace {

constexpr float carryArrival = 0.5f;
constexpr float carryMoveSpeed = 150;
constexpr float carryTurnSpeed = 200;
// A locked joint pulls back small errors; a half turn of the character in one step it cannot.
constexpr float heldTurnSlack = 60;

}  // namespace

void ItemBase::Describe(hh::TypeBuilder<ItemBase>& type) {
    type.Field("category", &ItemBase::category)
        .Field("defaultDropDistance", &ItemBase::defaultDropDistance)
        .Field("defaultDropSpeed", &ItemBase::defaultDropSpeed)
        .Field("defaultGridPoint", &ItemBase::defaultGridPoint)
        .Field("localPosOnHold", &ItemBase::localPosOnHold)
        .Field("localEulerOnHold", &ItemBase::localEulerOnHold);
}

void ItemBase::Awake() {
    _transform = transform();
    colliders.clear();
    for (hh::Collider* collider : GetComponentsInChildren<hh::Collider>()) colliders.emplace_back(collider);
    baseCollider = GetComponent<hh::Collider>();
    rb = GetComponent<hh::Rigidbody>();
    configurableJoint = GetComponent<hh::ConfigurableJoint>();
    itemHologram = GetComponentInChildren<ItemHologram>();
    itemExtraObjects = GetComponent<ItemExtraObjects>();
    itemsTint = gameObject().AddComponent<ItemsTint>();
    // Each landing reuses this height, so the item must be created at its resting height.
    heightOnGround = transform().Position().y;
    // Kinematic until held, so that gravity and pushes do not move it.
    rb->isKinematic = true;
}

void ItemBase::Start() {
    hh::Transform& hands = ItemPlaceHolder::Instance().transform();
    playerHands = hands;
    playerHandsRb = hands.gameObject().GetComponent<hh::Rigidbody>();
    itemHologram->Init(*this);
    lastGridPoint = defaultGridPoint;
}

void ItemBase::FixedUpdate() {
    if (!_hold) return;
    hh::Quaternion held = playerHands->Rotation() * hh::math::Euler(localEulerOnHold);
    // A gap of up to 60 is left to the joint; a half turn, 180, is snapped to the held pose.
    if (hh::math::Angle(_transform->Rotation(), held) <= heldTurnSlack) return;
    _transform->SetPositionAndRotation(playerHands->TransformPoint(localPosOnHold), held);
    // Cleared so that motion from before the snap does not carry the item on past the hands.
    rb->SetVelocity(hh::Vector3(0));
    rb->SetAngularVelocity(hh::Vector3(0));
}

void ItemBase::SetOnHold(bool value) {
    _hold = value;
    if (value) {
        // The joint alone holds it: a body also moved by its parent would be moved twice.
        _transform->SetParent(nullptr, true);
        rb->isKinematic = false;
        configurableJoint->connectedBody = playerHandsRb;
    } else {
        configurableJoint->connectedBody = nullptr;
        rb->isKinematic = true;
    }
    itemHologram->RestrictHologram(false);
}

void ItemBase::GetPickedUp() {
    // Freeing a noise-stopping point also starts its noise.
    if (lastGridPoint) lastGridPoint->SetOccupied(false);
    SetCollidersLayer(LayersMaskHandler::Instance().ItemHold);
    onGround = false;
    PlayerBrain::Instance().CheckItemPick(*this);
    if (itemExtraObjects) itemExtraObjects->ScaleDown();
    StartCoroutine(MoveToPlayer());
}

void ItemBase::GetThrown(const PointData& pointData) {
    // Remembered so that the next pick-up frees this point.
    lastGridPoint = pointData.occupiedGridPoint;
    StartCoroutine(MoveAwayFromPlayer(pointData));
}

void ItemBase::ApplyPlacementTint(bool isPointAvailable) {
    itemsTint->ApplyTint(isPointAvailable);
}

bool ItemBase::HasRedPlacement() const {
    return itemsTint->red;
}

void ItemBase::PreviewPlacement(const PointData& point) {
    if (!point.pointTransform) {
        itemHologram->RestrictHologram(false);
        return;
    }
    itemHologram->ShowHologram();
    itemHologram->SimulateHologram(LandingPosition(point), LandingRotation(point));
}

hh::Routine ItemBase::MoveToPlayer() {
    hh::Transform& item = *_transform;
    // As a child of the hands it aims at a fixed local position, and so follows the player while
    // it flies in.
    item.SetParent(&*playerHands, true);
    hh::Quaternion held = hh::math::Euler(localEulerOnHold);
    // Ends within 0.5 of the hold position, and the lines after the loop close the rest. At 150
    // units a second, a frame of 1/60 s moves it by up to 2.5.
    while (glm::distance(item.LocalPosition(), localPosOnHold) > carryArrival) {
        item.SetLocalPosition(hh::math::MoveTowards(item.LocalPosition(), localPosOnHold,
                                                    carryMoveSpeed * hh::Time::deltaTime));
        item.SetLocalRotation(
            hh::math::RotateTowards(item.LocalRotation(), held, carryTurnSpeed * hh::Time::deltaTime));
        co_await hh::NextFrame();
    }
    item.SetLocalPosition(localPosOnHold);
    item.SetLocalEulerAngles(localEulerOnHold);
    // Comes after the exact pose is set: the item leaves its parent with its world pose kept, so
    // the joint takes over at the held pose.
    SetOnHold(true);
    itemsTint->ApplyTintOnEvent(true);
}

// The point is taken by value because the coroutine runs on after GetThrown has returned; a
// reference could dangle after the first wait.
hh::Routine ItemBase::MoveAwayFromPlayer(PointData pointData) {
    SetOnHold(false);
    hh::Vector3 targetPosition = LandingPosition(pointData);
    hh::Quaternion targetRotation = LandingRotation(pointData);
    hh::Transform& item = *_transform;
    item.SetParent(nullptr, true);
    hh::Vector3 startPosition = item.Position();
    hh::Quaternion startRotation = item.Rotation();
    // q and -q are the same rotation; with a negative dot product the blend would take the long
    // way round, so one of them is flipped.
    if (glm::dot(startRotation, targetRotation) < 0) targetRotation = -targetRotation;
    float g = 0;
    while (g <= 1) {
        float t = hh::math::Clamp01(g);
        item.SetPosition(startPosition + (targetPosition - startPosition) * t);
        item.SetRotation(glm::normalize(startRotation * (1 - t) + targetRotation * t));
        // The flight takes about 1 / defaultDropSpeed seconds, so a speed of 2 lands it in half a
        // second. The speed must be above zero or the loop does not end.
        g += hh::Time::deltaTime * defaultDropSpeed;
        co_await hh::NextFrame();
    }
    // The last pass usually falls short of the end, so the target pose is set exactly.
    item.SetRotation(targetRotation);
    item.SetPosition(targetPosition);
    SetCollidersLayer(LayersMaskHandler::Instance().ItemBody);
    if (itemExtraObjects) itemExtraObjects->ScaleUp();
    // Must follow SetCollidersLayer, which would otherwise put the item's own object on the body
    // layer too.
    baseCollider->gameObject().layer = LayersMaskHandler::Instance().ItemCore;
    onGround = true;
    itemsTint->ApplyTintOnEvent(false);
}

void ItemBase::SetCollidersLayer(int layer) {
    for (const hh::Ref<hh::Collider>& collider : colliders) {
        if (collider) collider->gameObject().layer = layer;
    }
}

hh::Vector3 ItemBase::LandingPosition(const PointData& point) const {
    return {point.posX, heightOnGround, point.posZ};
}

hh::Quaternion ItemBase::LandingRotation(const PointData& point) const {
    hh::Vector3 facing = point.pointTransform->Forward();
    // Of the point's two opposite facings, the one nearer the item's current facing is used, so it
    // turns no more than a quarter turn on the floor plane. The point must have a transform.
    if (glm::dot(_transform->Forward(), facing) <= 0) facing = -facing;
    return hh::math::LookRotation(facing, hh::math::Up);
}
