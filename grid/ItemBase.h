#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "player/PlacementItem.h"

namespace hh {
class Collider;
class ConfigurableJoint;
class Rigidbody;
class Transform;
}  // namespace hh

class GridPoint;
class ItemExtraObjects;
class ItemHologram;
class ItemsTint;

// A grid item: a piece of furniture or a wall piece standing on a grid point. It flies into the
// hands when picked, is held there by its joint, and glides onto the point a throw chose.
class ItemBase : public PlacementItem {
public:
    float defaultDropDistance = 4.5f;
    // Glide fractions per second.
    float defaultDropSpeed = 4;
    hh::Ref<GridPoint> lastGridPoint;
    hh::Ref<GridPoint> defaultGridPoint;
    bool onGround = false;
    hh::Vector3 localPosOnHold{0};
    hh::Vector3 localEulerOnHold{0};
    hh::Ref<hh::Transform> playerHands;
    hh::Ref<hh::Rigidbody> playerHandsRb;
    std::vector<hh::Ref<hh::Collider>> colliders;
    hh::Ref<hh::Collider> baseCollider;
    hh::Ref<hh::Transform> _transform;
    float heightOnGround = 0;
    hh::Ref<ItemHologram> itemHologram;
    hh::Ref<ItemExtraObjects> itemExtraObjects;
    hh::Ref<ItemsTint> itemsTint;
    hh::Ref<hh::ConfigurableJoint> configurableJoint;
    hh::Ref<hh::Rigidbody> rb;

    static void Describe(hh::TypeBuilder<ItemBase>& type);

    // Creation: its parts, a tint, its height; the body rests kinematic.
    void Awake() override;
    // Before the first frame: the hands, the detached hologram, the point it stands on.
    void Start() override;
    // While held: puts the item back in the hands when a sudden turn flipped it past its joint.
    void FixedUpdate() override;

    bool onHold() const { return _hold; }
    // Joins the item to the hands (true) or lets go and rests it (false); hides the hologram.
    void SetOnHold(bool value);

    // The pick timer ran out: free its point, take it into the hands.
    void GetPickedUp();
    void GetThrown(const PointData& pointData) override;
    void ApplyPlacementTint(bool isPointAvailable) override;
    bool HasRedPlacement() const override;
    void PreviewPlacement(const PointData& point) override;

private:
    hh::Routine MoveToPlayer();
    hh::Routine MoveAwayFromPlayer(PointData pointData);
    void SetCollidersLayer(int layer);
    // The landing pose on `point`: its position at the item's ground height, facing the one of
    // the point's two directions nearer the item's heading.
    hh::Vector3 LandingPosition(const PointData& point) const;
    hh::Quaternion LandingRotation(const PointData& point) const;

    bool _hold = false;
};
