#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {
class Engine;
class ScriptedInput;
class Transform;
}  // namespace hh

class ItemData;
class ItemTarget;

// Plays a heist level the way a person does: it looks at the scene (the player, the items still
// to deliver, their targets, the walls) and only touches the screen: a tap on the start panel,
// then one finger on the joystick steering along a path around the walls; lifting the finger
// lets the ring fill, and later releases the carried item on its target.
class AutoplayBot : public hh::Behaviour {
public:
    enum class Phase { WaitStart, Choose, ToItem, Filling, ToTarget, Releasing, Finished };

    // The player is walkable this far from any wall; more while carrying, for the item's width:
    // at least `carryClearance`, and half the carried box's longer side plus `carryMargin`, since
    // walls stop a carried item.
    float clearance = 0.45f;
    float carryClearance = 0.7f;
    float carryMargin = 0.15f;
    float cellSize = 0.25f;

    Phase phase() const { return current; }
    // The item the bot is fetching or carrying, if any.
    ItemData* itemInPlay() const { return item.Get(); }

    // Every scene that loads with a round to play (a GameplayManager) gets a bot.
    static void AttachOnLoad(hh::Engine& engine);

    void Update() override;

private:
    hh::ScriptedInput* Script() const;
    hh::Transform* FindPlayer();
    void Choose();
    void Press();
    void Lift();
    // Steers one frame toward `goal`; true once the player stands within `reach` of it on XZ.
    bool Steer(const hh::Vector2& goal, float reach, float wallClearance);
    void Plan(const hh::Vector2& from, const hh::Vector2& goal, float wallClearance);
    hh::Vector2 JoystickCentre() const;
    hh::Vector2 ScreenDirection(const hh::Vector2& worldDirection) const;
    float CarryClearance() const;

    Phase current = Phase::WaitStart;
    hh::Ref<hh::Transform> player;
    hh::Ref<ItemData> item;
    hh::Ref<ItemTarget> target;
    bool pressed = false;
    int settleFrames = 0;
    float timer = 0;
    float stuckTimer = 0;
    hh::Vector2 stuckAt{0};
    float itemReach = 0.6f;  // how close ToItem aims; less after a try without a pickup
    std::vector<hh::Vector2> path;
    size_t waypoint = 0;
    float replanTimer = 0;
};
