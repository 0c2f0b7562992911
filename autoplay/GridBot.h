#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {
class Engine;
class ScriptedInput;
}  // namespace hh

class GridGoal;
class GridPoint;
class ItemBase;
class PlayerBrain;

// Plays the grid house the way a person does, touching the screen only: it opens a wall by taking
// its piece away (the opening makes noise) and parks the piece, carries each piece of furniture
// to a free marked point and throws it there, then puts the wall piece back (the noise stops).
// One finger steers the joystick; a quick tap or the throw button throws.
class GridBot : public hh::Behaviour {
public:
    enum class Phase { Deciding, Fetching, Placing, Finished };

    Phase CurrentPhase() const { return current; }

    // Every scene that loads with a grid goal gets a bot.
    static void AttachOnLoad(hh::Engine& engine);

    void Start() override;
    void Update() override;

private:
    struct Home {
        hh::Ref<ItemBase> piece;
        hh::Ref<GridPoint> point;
    };

    struct Stand {
        hh::Vector2 spot;
        hh::Vector2 facing;
    };

    void Decide();
    void Fetch();
    void Place();
    // On the finished panel: its HOME button, once it has shown a while.
    void PressHome();
    // The stand spot and facing that put the held item on `point` (a centre or a side point).
    bool PlanPlacement(const GridPoint& point, bool centre);
    // Spots beside `item` within pick reach, the nearest clear one first.
    bool PlanFetch(ItemBase& item);
    // A free side point of the cell under the player to park a wall piece on, not its home.
    bool PlanParking(const GridPoint* home);

    void SortByDistance(std::vector<Stand>& options) const;
    bool Choose(std::vector<Stand> options);
    // Walks toward the spot along free cell centres; true once there.
    bool Walk();
    // Straight, or along free cell centres; false when there is no way.
    bool Route(const hh::Vector2& goal);
    void ApproachAlongFacing();
    // Leans the joystick toward `worldDirection`, fully at `lean` 1.
    void Push(const hh::Vector2& worldDirection, float lean = 1);
    void Lift();
    void Throw(bool byButton);

    std::vector<ItemBase*> LooseFurniture() const;
    bool PlanNearestFetch();
    bool OnMark(const ItemBase& item) const;
    GridPoint* FreeMark() const;
    // Whether a ring still to fill lies within the parking clearance of `at`.
    bool NearFreeMark(const hh::Vector2& at) const;
    Home* OpenHome();
    ItemBase* HeldItem() const;
    hh::ScriptedInput& Script() const;

    Phase current = Phase::Deciding;
    hh::Ref<PlayerBrain> brain;
    hh::Ref<GridGoal> goal;
    std::vector<Home> homes;
    hh::Ref<ItemBase> target;
    hh::Vector2 spot{0};
    hh::Vector2 facing{0, 1};
    std::vector<hh::Vector2> route;
    size_t waypoint = 0;
    bool pressed = false;
    bool throwByButton = false;
    bool settling = false;
    bool thrown = false;
    int facingFrames = 0;
    float timer = 0;
    float stuckTimer = 0;
    hh::Vector2 stuckAt{0};
    int attempts = 0;
    int reroutes = 0;
    int throws = 0;
};
