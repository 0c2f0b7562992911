#pragma once

#include <string>
#include <vector>

#include "heist/ItemStateEnum.h"
#include "heist/ItemTypeEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Collider;
class NavMeshObstacle;
class Transform;
}  // namespace hh

class Enemy;
class ItemTarget;
class Taker;

// The configuration and state of an item that its sibling Item and the other parts read.
class ItemData : public hh::Behaviour {
public:
    bool isEnable = false;
    ItemTypeEnum type = ItemTypeEnum::WC;
    ItemStateEnum state = ItemStateEnum::None;
    hh::Ref<Enemy> owner;
    std::vector<hh::Ref<ItemTarget>> targets;
    float targetReleaseDistance = 7;
    hh::Ref<hh::Transform> model;
    hh::Ref<Taker> taker;
    hh::Ref<hh::Transform> leftHandPosition;
    hh::Ref<hh::Transform> rightHandPosition;
    hh::Vector3 localPosOnHold{0};
    hh::Vector3 localEulerOnHold{0};
    float releaseDistance = 3;
    hh::Ref<hh::Transform> releasePoint;
    std::string onHoldLayer = "Item/Hold";
    std::string onReleaseLayer = "Item/Core";
    std::vector<hh::Ref<hh::Collider>> colliders;
    hh::Vector3 startPosition{0};
    hh::Vector3 releasePosition{0};
    hh::Quaternion startRotation{1, 0, 0, 0};
    hh::Ref<hh::NavMeshObstacle> navMeshObstacle;
    hh::Event<> onPickup;
    hh::Event<> onRelease;

    static void Describe(hh::TypeBuilder<ItemData>& type);

    // Creation: enabled, the model defaults to the parent, the release layer, the colliders.
    void Awake() override;
    // Before the first frame: the model becomes a root and the start pose is recorded.
    void Start() override;
    void OnDrawGizmos() override;

    // Puts this scene object on the layer with that name.
    void ApplyLayer(const std::string& layerName);
};
