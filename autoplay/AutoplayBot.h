#pragma once

#include <span>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavPath.h"

namespace hh {
class Engine;
class Joystick;
class ScriptedInput;
class Transform;
}  // namespace hh

class EnemyData;
class ItemData;
class ItemTarget;
class PlayerTaker;

// Plays a heist level the way a person does: it looks at the scene (the player, the items still
// to deliver, their targets, the homeowners) and only touches the screen: a tap on the start panel,
// then one finger on the joystick steering along a path on the navigation grid; lifting the finger
// lets the ring fill, and later releases the carried item on its target. Once the round is over
// it presses the win panel's continue button, or the lose panel's try-again button.
class AutoplayBot : public hh::Behaviour {
public:
    enum class Phase { WaitStart, Choose, ToItem, Filling, BackingOff, ToTarget, Releasing, Finished };

    // The player's clearance from walls on the navigation grid; more while carrying, for the
    // item's width: at least `carryClearance`, and half the carried box's longer side plus
    // `carryMargin`, since walls stop a carried item.
    float clearance = 0.45f;
    float carryClearance = 0.7f;
    float carryMargin = 0.15f;
    // Longest wait, holding an item, for a homeowner's cone to turn away from the way ahead; the
    // bot waits only when the cones leave no way round.
    float maxConeWait = 4;
    // The cones the carrying bot routes round reach this much farther and wider (degrees) than
    // the homeowners see; the plan keeps the carry clearance from them as from a wall.
    float coneRangeMargin = 0.5f;
    float coneAngleMargin = 5;

    Phase CurrentPhase() const { return current; }
    // The item the bot is fetching or carrying, if any.
    ItemData* ItemInPlay() const { return item.Get(); }

    // Every scene that loads with a round to play (a GameplayManager) gets a bot.
    static void AttachOnLoad(hh::Engine& engine);

    void Update() override;

private:
    hh::ScriptedInput& Script() const;
    bool FindPlayer();
    void Play();
    void Choose();
    void FetchItem();
    void FillRing();
    // Steps away from the item and comes back: a ring that never starts starts on a new touch.
    void BackOff();
    void CarryItem();
    void PressPanelButton();
    void Press();
    void Lift();
    // Keeps the finger down with the joystick centred: the player stands, still holding.
    void Hold();
    // Steers one frame toward `goal`; true once the player stands within `reach` of it on XZ.
    bool Steer(const hh::Vector2& goal, float reach, float radius);
    void Plan(const hh::Vector2& from, const hh::Vector2& goal, float radius);
    bool Route(const hh::Vector2& from, const hh::Vector2& goal, float radius,
               std::span<const hh::Bounds> obstacles, hh::NavPath& route) const;
    // Fills `obstacles` with the boxes a carried item must keep clear of.
    void GatherFurniture(float feet);
    // Boxes over the floor each watchful homeowner's cone covers, clipped by walls: the carrying
    // bot plans round them. A cone the player already stands in is left out.
    void AddCones(std::vector<hh::Bounds>& boxes, float feet);
    // Adds the cells a cone from `eye` looking along `ahead` covers, clipped by walls.
    void MarkCone(const EnemyData& enemy, const hh::Vector3& eye, const hh::Vector2& ahead);
    bool Watchful(const EnemyData& enemy) const;
    // The way to push the joystick: `toward`, or aside for a moment once the player is stuck.
    hh::Vector2 Dodge(const hh::Vector2& at, const hh::Vector2& toward);
    // Drags the joystick to a full deflection in a world direction.
    void Push(const hh::Vector2& worldDirection);
    bool HeldByPlayer(const ItemData& data) const;
    // Held by a homeowner, or one is on his way to take it.
    bool Claimed(const ItemData& data) const;
    // A homeowner who is not chasing yet would see this point: within his cone's range plus
    // `margin` and its angle plus 15 degrees per unit of margin, with no wall between.
    bool Watched(const hh::Vector2& point, float margin) const;
    bool Sees(const EnemyData& enemy, const hh::Vector2& point, float margin) const;
    // The point `ahead` along the path from the player.
    hh::Vector2 PathAhead(float ahead) const;
    hh::Vector2 JoystickCentre() const;
    float JoystickReach() const;
    hh::Vector2 ScreenDirection(const hh::Vector2& worldDirection) const;
    float CarryClearance(const ItemData& carried) const;
    // Bakes the grid for each item's clearance as the round starts, not at the item's first carry.
    void BakeCarryGrids();

    Phase current = Phase::WaitStart;
    hh::Ref<hh::Transform> player;
    hh::Ref<PlayerTaker> playerTaker;
    hh::Ref<hh::Joystick> joystick;
    std::vector<hh::Ref<EnemyData>> homeowners;
    // A plan's lists, kept between plans.
    std::vector<ItemData*> itemScratch;
    std::vector<hh::Bounds> obstacles;
    hh::NavPath route;
    hh::NavPath round;
    hh::Ref<ItemData> item;
    hh::Ref<ItemTarget> target;
    bool pressed = false;
    hh::Vector2 pressedAt{0};
    int settleFrames = 0;
    float timer = 0;
    float stuckTimer = 0;
    float coneWait = 0;
    hh::Vector2 stuckAt{0};
    hh::Vector2 backOffTo{0};
    hh::Vector2 steerStuckAt{0};
    float steerStuckTimer = 0;
    float dodgeTimer = 0;
    float dodgeSide = 1;
    float itemReach = 0.6f;  // how close ToItem aims; less after a try without a pickup
    std::vector<hh::Vector2> path;
    // The path keeps clear of the homeowners' cones.
    bool pathRoundCones = false;
    std::vector<std::pair<int, int>> coneCells;  // cone cells of the last plan, kept for its storage
    size_t waypoint = 0;
    float replanTimer = 0;
};
