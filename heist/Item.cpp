/*
 * Moves a piece of furniture between the floor, a carrier's hands and its target. Pickup parents
 * the model to the carrier and alerts the linked targets; Release undoes that and then either
 * delivers to a near target or drops ahead of the carrier. Both moves are short tweens, and their
 * completion callbacks end in OnReleaseDone, which frees the carrier. State and settings live in
 * the sibling ItemData, which Awake must have found before the other methods run. The box tests
 * near the end keep a drop, or an item in the hands, out of other colliders.
 */
#include "heist/Item.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>

#include "heist/Indicator3DArrow.h"
#include "heist/ItemData.h"
#include "heist/ItemTarget.h"
#include "heist/Taker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TransformTweens.h"

namespace {

// Seconds for each move into the hands, onto a target or to the floor.
constexpr float moveDuration = 0.1f;
// Boxes are tested a hair smaller, so that resting against a wall or the floor does not count.
constexpr float fitSlack = 0.02f;
// The steps at which a drop's way ahead is tested: thinner than any item.
constexpr float dropStep = 0.25f;
// How far above and below a landing point its floor is looked for.
constexpr float floorProbe = 0.5f;

}  // namespace

void Item::Describe(hh::TypeBuilder<Item>& type) {
    type.Method("Disable", &Item::Disable);
}

void Item::Awake() {
    data = GetComponent<ItemData>();
}

void Item::AddTarget(ItemTarget& target) {
    data->targets.emplace_back(&target);
}

void Item::Pickup(Taker& taker) {
    hh::Transform& model = *data->model;
    model.SetParent(nullptr, true);
    SetOwnBody(true);
    data->taker = &taker;
    data->state = ItemStateEnum::Hold;
    // Parenting keeps the world pose, so the model does not jump; the two tweens then bring it to
    // the hold pose relative to the holder.
    model.SetParent(&*taker.itemPlaceHolder, true);
    hh::Tweens::LocalMove(model, data->localPosOnHold, moveDuration);
    hh::Tweens::LocalRotateQuaternion(model, hh::math::Euler(data->localEulerOnHold), moveDuration);
    data->ApplyLayer(data->onHoldLayer);
    // Held, the item is part of its carrier's body: a wall stops the carrier with its load.
    if (taker.GetComponentInParent<hh::Rigidbody>()) SetOwnBody(false);
    if (data->navMeshObstacle) data->navMeshObstacle->SetEnabled(false);
    for (const hh::Ref<ItemTarget>& target : data->targets) {
        if (!target) continue;
        // The target needs its item first, since SetItem draws the guide line to it; the flash
        // then runs until Release stops it.
        target->SetItem(this);
        target->StartFlash();
    }
    data->onPickup.Invoke();
    taker.Pickup(data->leftHandPosition.Get(), data->rightHandPosition.Get(), *this);
}

void Item::Release() {
    LetGoOfCarrier();
    for (const hh::Ref<ItemTarget>& target : data->targets) {
        if (!target) continue;
        target->StopFlash();
        target->SetItem(nullptr);
    }
    // Only a held item has somewhere to go. In another state, such as PickingUp, there is no move
    // to wait for and the carrier is freed at once.
    if (data->state == ItemStateEnum::Hold) {
        if (ItemTarget* chosen = NearestTarget()) {
            Deliver(*chosen);
        } else {
            Drop();
        }
    } else {
        OnReleaseDone();
    }
    // Listeners hear this as the move starts; the state and the carrier are settled later, when
    // the tween completes.
    data->onRelease.Invoke();
}

ItemTarget* Item::NearestTarget() const {
    // Also a ceiling: a targetReleaseDistance above 1000 reaches no farther than 1000.
    float best = 1000;
    ItemTarget* chosen = nullptr;
    hh::Vector3 from = transform().Position();
    for (const hh::Ref<ItemTarget>& target : data->targets) {
        if (!target || target->done) continue;
        float d = glm::distance(from, target->transform().Position());
        // With a reach of 7 and targets at 8, 5 and 5, the first is out of reach, the second is
        // chosen, and the third is not strictly closer.
        if (d < best && d < data->targetReleaseDistance) {
            chosen = target.Get();
            best = d;
        }
    }
    return chosen;
}

void Item::LetGoOfCarrier() {
    // The item leaves the hands and stops meeting its carrier before it meets the carrier's layer,
    // so the move that follows never pushes the carrier, however many physics steps a frame runs.
    data->model->SetParent(nullptr, true);
    SetOwnBody(true);
    if (data->taker) data->taker->IgnoreItemCollision(true, this);
    data->ApplyLayer(data->onReleaseLayer);
}

void Item::SetOwnBody(bool own) {
    if (auto* body = data->model->GetComponent<hh::Rigidbody>()) body->SetEnabled(own);
}

void Item::Deliver(ItemTarget& chosen) {
    hh::Transform& model = *data->model;
    model.SetRotation(chosen.rotation);
    // The callback runs after this call has returned, so it holds references of its own to the
    // item and the target.
    hh::Ref<Item> self = this;
    hh::Ref<ItemTarget> target = &chosen;
    hh::Tweens::Move(model, chosen.position, moveDuration).OnComplete([self, target] {
        // The order matters. Done deactivates the target, so the arrow's next search drops it.
        // OnReleaseDone resets the state to None, so Done has to be set after it, and before
        // ShowNewTarget, whose search discards items by that state.
        target->Done();
        self->OnReleaseDone();
        self->data->state = ItemStateEnum::Done;
        Indicator3DArrow::Instance().ShowNewTarget(nullptr);
        self->data->isEnable = false;
    });
}

bool Item::BoxClear(const hh::BoxCollider& box, const hh::Vector3& centre, const hh::Quaternion& rotation,
                    const hh::Rigidbody* carrier) const {
    // At most eight overlaps are looked at, and the item's own colliders take up places among
    // them.
    std::array<hh::Ref<hh::Collider>, 8> found;
    // A side of 2 at scale 1 gives 1 - 0.02 = 0.98. The absolute value handles mirrored scales,
    // and the minimum of 0.01 keeps a very thin box from getting a negative extent.
    hh::Vector3 half =
        glm::max(box.size * glm::abs(box.transform().LossyScale()) * 0.5f - fitSlack, hh::Vector3(0.01f));
    int count = hh::Physics::OverlapBoxNonAlloc(centre, half, rotation, found,
                                                hh::Physics::CollisionMask(box.gameObject().layer), false);
    for (int i = 0; i < count; ++i) {
        hh::Collider* other = found[i].Get();
        // The null check on `carrier` matters: without it, colliders that have no body would equal
        // a null carrier and be passed over as if they belonged to it.
        if (!other || (carrier && other->attachedRigidbody() == carrier)) continue;
        bool mine = std::any_of(data->colliders.begin(), data->colliders.end(),
                                [other](const hh::Ref<hh::Collider>& own) { return own.Get() == other; });
        if (!mine) return false;
    }
    return true;
}

bool Item::Fits(const hh::Vector3& pivot, const hh::Quaternion& turn, const hh::Vector3& offset,
                const hh::Rigidbody* carrier) const {
    for (const hh::Ref<hh::Collider>& collider : data->colliders) {
        auto* box = dynamic_cast<hh::BoxCollider*>(collider.Get());
        // Other collider shapes and disabled boxes are not tested, so an item without an enabled
        // box fits anywhere.
        if (!box || !box->IsEnabled()) continue;
        const hh::Transform& at = box->transform();
        // With the pivot at the origin, a box centre at (1, 0, 0), a half turn about the vertical
        // and an offset of (0, 0, 2), the tested centre is (-1, 0, 2).
        hh::Vector3 centre = pivot + turn * (at.TransformPoint(box->center) - pivot) + offset;
        if (!BoxClear(*box, centre, turn * at.Rotation(), carrier)) return false;
    }
    return true;
}

bool Item::FitsInHands(const hh::Transform& holder, const hh::Vector3& pivot, const hh::Quaternion& turn,
                       const hh::Rigidbody* carrier) const {
    const hh::Transform& model = *data->model;
    hh::Vector3 holdPosition = holder.TransformPoint(data->localPosOnHold);
    hh::Quaternion holdRotation = holder.Rotation() * hh::math::Euler(data->localEulerOnHold);
    // Undoing the model's present rotation expresses each box relative to the model, so the
    // question can be asked wherever the item now stands, before it is picked up.
    hh::Quaternion fromModel = glm::inverse(model.Rotation());
    for (const hh::Ref<hh::Collider>& collider : data->colliders) {
        auto* box = dynamic_cast<hh::BoxCollider*>(collider.Get());
        if (!box || !box->IsEnabled()) continue;
        const hh::Transform& at = box->transform();
        // The box where it sits on the model, carried over to the model's pose in the hands.
        hh::Vector3 onModel = fromModel * (at.TransformPoint(box->center) - model.Position());
        hh::Vector3 centre = pivot + turn * (holdPosition + holdRotation * onModel - pivot);
        // Read from the right: the box's rotation relative to the model, then the hold pose, then
        // the extra turn.
        if (!BoxClear(*box, centre, turn * holdRotation * fromModel * at.Rotation(), carrier)) return false;
    }
    return true;
}

bool Item::FloorUnder(const hh::Vector3& point) const {
    hh::RaycastHit floor;
    int layer = data->model->gameObject().layer;
    // The ray starts 0.5 above the point and is 1 long, so for a point at height 0 it finds a
    // floor between 0.5 and -0.5.
    return hh::Physics::Raycast(point + hh::math::Up * floorProbe, -hh::math::Up, floor, 2 * floorProbe,
                                hh::Physics::CollisionMask(layer), false);
}

float Item::DropReach(const hh::Vector3& carrier, const hh::Vector3& forward) const {
    hh::Transform& model = *data->model;
    const hh::Rigidbody* carrierBody = data->taker->GetComponentInParent<hh::Rigidbody>();
    // The identity rotation: Drop has already turned the model, so the boxes are tested as they
    // stand.
    hh::Quaternion still(1, 0, 0, 0);
    auto at = [&](float d) {
        hh::Vector3 landing = carrier + forward * d;
        // The height comes from where the item first stood, not from the carrier, so a drop
        // returns it to its original level.
        landing.y = data->startPosition.y + forward.y * d;
        return landing - model.Position();
    };
    // From the hands outward: the item stops before the first thing in its way.
    float reach = std::min(glm::dot(model.Position() - carrier, forward), data->releaseDistance);
    // With the hands 1 ahead and a releaseDistance of 3, this tests 1.25, 1.5 and so on up to 3.
    // If 2 is blocked, the result is 1.75. The starting distance itself is not tested and is the
    // answer when the first step fails.
    for (float d = reach + dropStep; d < data->releaseDistance + dropStep; d += dropStep) {
        float next = std::min(d, data->releaseDistance);
        if (!Fits(model.Position(), still, at(next), carrierBody) || !FloorUnder(model.Position() + at(next)))
            break;
        reach = next;
    }
    return reach;
}

void Item::Drop() {
    hh::Transform& model = *data->model;
    hh::Transform& carrier = data->taker->transform();
    // Must come before DropReach, which tests the boxes in the model's current orientation.
    model.SetForward(carrier.Forward());
    hh::Vector3 c = carrier.Position(), f = carrier.Forward();
    float r = DropReach(c, f);
    // The same formula as in DropReach; change both together, or the item lands somewhere that was
    // not tested. A carrier at (2, 1, 5) facing (0, 0, 1), with a start height of 0.4 and a reach
    // of 1.75, gives (2, 0.4, 6.75).
    hh::Vector3 landing{c.x + f.x * r, data->startPosition.y + f.y * r, c.z + f.z * r};
    hh::Ref<Item> self = this;
    hh::Tweens::Move(model, landing, moveDuration).OnComplete([self] {
        self->data->model->SetParent(nullptr, true);
        self->OnReleaseDone();
        Indicator3DArrow::Instance().ShowNewTarget(nullptr);
    });
}

void Item::OnReleaseDone() {
    data->state = ItemStateEnum::None;
    data->model->SetParent(nullptr, true);
    // Clearing the reference afterwards means a repeated call does not release the carrier twice.
    if (data->taker) {
        data->taker->Release();
        data->taker = nullptr;
    }
}

void Item::Disable() {
    // The arrow's search passes over an item with this flag cleared; Pickup does not look at it.
    data->isEnable = false;
}
