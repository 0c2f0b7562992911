#pragma once

#include <string>

#include "heist/ItemTypeEnum.h"
#include "heist/Taker.h"
#include "platform/core/Math.h"
#include "tests/support/TestWorld.h"

namespace hh {
class BoxCollider;
class GameObject;
}  // namespace hh

class Item;
class ItemTarget;
class PlayerTaker;
class JoystickData;

namespace hh {
class ScriptedInput;
}

namespace hh::test {

// A carrier that only records what its item asks of it.
class RecordingTaker : public Taker {
public:
    int pickups = 0;
    int releases = 0;
    Transform* left = nullptr;
    Transform* right = nullptr;

    void Pickup(Transform* l, Transform* r, Item& target) override {
        ++pickups;
        left = l;
        right = r;
        SetItem(&target);
        pickedUp = true;
    }
    void Release() override {
        ++releases;
        SetItem(nullptr);
        pickedUp = false;
    }
};

// A heist scene built in code on real physics: the game's layers, items on a model root with a
// collider object below it, translucent targets with a guide-line template, the arrow, the round's
// services, and a player with its carrier and pickup trigger.
class HeistWorld : public TestWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // A model root at `position` with a 1-unit box collider object carrying Item and ItemData.
    Item& MakeItem(ItemTypeEnum type, const Vector3& position, const std::string& name = "Item");
    // A target with one translucent mesh and the shared line template.
    ItemTarget& MakeTarget(ItemTypeEnum type, const Vector3& position, const std::string& name = "Target");
    RecordingTaker& MakeRecordingTaker(const Vector3& position);
    // The arrow singleton with its mesh.
    GameObject& MakeArrow();
    // GameFlowService with GameEvents, the analytics tracker and a level manager of one level.
    void MakeRound();
    // A player on a floor: capsule body, carrier with holding point, ring, and pickup trigger.
    PlayerTaker& MakePlayer(const Vector3& position);
    void MakeFloor();
    // A full-screen floating joystick (ring radius 75 pixels on a 540 x 960 screen) with the
    // joystick record and its deform animation.
    JoystickData& MakeJoystick();
    ScriptedInput& Script();
    // Holds the joystick deflected by `deflection` (each axis -1..1) from the centre of the screen,
    // the finger moving `moveAfter` seconds after it lands.
    void HoldJoystick(const Vector2& deflection, float at = 0, float moveAfter = 0.05f);
    void MoveJoystick(const Vector2& deflection, float at = 0);
    void ReleaseJoystick(float at = 0);

    GameObject* lineTemplate = nullptr;

private:
    int savedWidth = 0, savedHeight = 0;
};

}  // namespace hh::test
