#include "heist/Taker.h"

#include <glm/geometric.hpp>

#include "heist/Item.h"
#include "heist/ItemData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rig/LimbIK.h"
#include "platform/rig/Puppet.h"

namespace {

// How near its hold pose a load counts as in the hands.
constexpr float onTheWaySlack = 0.01f;

}  // namespace

void Taker::Describe(hh::TypeBuilder<Taker>& type) {
    type.Field("puppet", &Taker::puppet)
        .Field("itemPlaceHolder", &Taker::itemPlaceHolder)
        .Field("leftHandIK", &Taker::leftHandIK)
        .Field("rightHandIK", &Taker::rightHandIK);
}

void Taker::SetItem(Item* value) {
    item = value;
    if (value) {
        hh::Debug::Log("SetItem : {0}", value->data->model->gameObject().name);
    } else {
        hh::Debug::Log("SetItem : Null");
    }
}

std::vector<hh::Collider*>& Taker::OwnColliders() {
    ownColliders.clear();
    gameObject().GetComponentsInChildren(ownColliders);
    return ownColliders;
}

bool Taker::Touches(const Item& value) {
    const std::vector<hh::Collider*>& own = OwnColliders();
    for (const hh::Ref<hh::Collider>& theirs : value.data->colliders) {
        if (!theirs || !theirs->IsEnabled()) continue;
        hh::Bounds bounds = theirs->bounds();
        for (hh::Collider* mine : own) {
            if (!mine->isTrigger && mine->IsEnabled() && mine->bounds().Intersects(bounds)) return true;
        }
    }
    return false;
}

void Taker::IgnoreItemCollision(bool ignore, Item* value) {
    ignoredItem = value;
    if (!value) return;
    std::vector<hh::Collider*>& own = OwnColliders();
    // Only the bodies make way: a trigger keeps seeing the item, or the pickup trigger of a player
    // who stays near an item taken from his hands would never see it again.
    std::erase_if(own, [](const hh::Collider* collider) { return collider->isTrigger; });
    for (const hh::Ref<hh::Collider>& theirs : value->data->colliders) {
        if (!theirs) continue;
        for (hh::Collider* mine : own) hh::Physics::IgnoreCollision(*mine, *theirs, ignore);
        if (puppet) puppet->IgnoreCollisions(*theirs, ignore);
    }
}

bool Taker::LoadFits(const hh::Quaternion& turn) {
    if (!pickedUp || !item) return true;
    // On its way into the hands the load is not yet where a turn would test it: turning then
    // could swing it into a wall as it arrives.
    if (glm::distance(item->data->model->LocalPosition(), item->data->localPosOnHold) > onTheWaySlack)
        return false;
    return item->Fits(transform().Position(), turn, hh::Vector3(0), GetComponentInParent<hh::Rigidbody>());
}

bool Taker::FaceWhereLoadFits(const Item& load) {
    if (!itemPlaceHolder) return true;
    hh::Rigidbody* body = GetComponentInParent<hh::Rigidbody>();
    hh::Transform& turned = body ? body->transform() : transform();
    hh::Vector3 pivot = transform().Position();
    for (float degrees :
         {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 120.0f, -120.0f, 150.0f, -150.0f, 180.0f}) {
        hh::Quaternion turn = hh::math::AngleAxis(degrees, hh::math::Up);
        if (!load.FitsInHands(*itemPlaceHolder, pivot, turn, body)) continue;
        if (degrees != 0) turned.SetRotation(turn * turned.Rotation());
        return true;
    }
    return false;
}

hh::Routine Taker::EnableCollisionByDistance(hh::Ref<Taker> taker, hh::Ref<Item> value) {
    IgnoreItemCollision(true, value.Get());
    float d0 = ignoredItem ? glm::distance(transform().Position(), ignoredItem->transform().Position()) : 0;
    while (true) {
        if (!ignoredItem) {
            hh::Debug::Log("Ignored Item is null!");
            co_return;
        }
        float d = glm::distance(transform().Position(), ignoredItem->transform().Position());
        // Collisions come back only with the item lying free and clear of this carrier: meeting
        // again inside each other would push the carrier out.
        if (d >= d0 + collisionRestoreDistance && !ignoredItem->data->taker && !Touches(*ignoredItem)) {
            IgnoreItemCollision(false, ignoredItem.Get());
            if (taker && taker->puppet) taker->puppet->mode = hh::PuppetMode::Active;
            ignoredItem = nullptr;
            co_return;
        }
        co_await hh::WaitForSeconds(0.1f);
    }
}

void Taker::SetPins(float pinWeight) {
    if (!puppet) return;
    for (int index : heldMuscles) {
        if (index < int(puppet->muscles.size())) puppet->muscles[index].pinWeight = pinWeight;
    }
}
