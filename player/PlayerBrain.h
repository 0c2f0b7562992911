#pragma once

#include <cstdint>

#include "framework/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "player/PlayerPhase.h"

namespace hh {
class Collider;
class Puppet;
class Rigidbody;
}  // namespace hh

class PlacementCell;
class PlacementItem;
class PlayerAnim;

// The grid-mode character's phases: empty-handed or holding one grid item. It switches the puppet
// and the holding colliders with the phase, tints the held item by whether the point in front is
// free, and throws it onto that point.
class PlayerBrain : public TarvuUtility::Singleton<PlayerBrain> {
public:
    using PhaseChange = hh::Event<PlayerPhase>;

    PlayerPhase currentPhase = PlayerPhase::None;
    PhaseChange OnPhaseChange;
    hh::Ref<PlacementItem> currentPickedUpItem;
    hh::Ref<hh::Rigidbody> rigidbody;
    hh::Ref<PlayerAnim> pAnim;
    hh::Ref<hh::Puppet> puppet;
    hh::Ref<hh::Collider> common_extraHoldingCollider;
    hh::Ref<hh::Collider> wall_extraHoldingCollider;

    static void Describe(hh::TypeBuilder<PlayerBrain>& type);

    // Creation: 60 frames per second, the singleton, then the body, the run animation and the puppet.
    void Awake() override;
    // The placement check while holding.
    void Update() override;

    int Run() const { return run; }
    void SetRun(int value);

    // The item has arrived in the hands.
    void CheckItemPick(PlacementItem& item);
    // Throws the held item onto the point in front, unless that point is taken or blocked, or no
    // cell is below.
    void ThrowItem();

private:
    void ChangePhase(PlayerPhase phase);
    // Tints the held item by whether the point in front is free, and previews it there.
    void CheckPlacement(PlacementCell& cell);
    // The cell under the character, or null with one error line (at most one a frame).
    PlacementCell* GetGridCell();

    int run = 0;
    int64_t notOnGridFrame = -1;
};
