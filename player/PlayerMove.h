#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

class PlayerData;

// Turns the joystick into the character's horizontal velocity each physics step and turns the
// character toward its direction of travel each frame.
class PlayerMove : public hh::Behaviour {
public:
    hh::Vector3 moveForce{0};
    float normalspeed = 350;
    float heavyItemSpeed = 200;
    float lightItemSpeed = 270;
    // A character this far below where it started has fallen off the level; it comes back there.
    float fallDepth = 5;

    static void Describe(hh::TypeBuilder<PlayerMove>& type);

    // Before the first frame: the start pose, where a fallen character comes back.
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // How fast the character runs, 0..1, for the footstep noise.
    float GetSpeedLerpValue() const;
    void DisableMovementInput() { SetEnabled(false); }

private:
    // A loaded character on the floor keeps its height: a load pressed into a wall's edge or a
    // corner would lift it off the floor. Off the floor it falls as ever.
    static void HoldHeight(PlayerData& data);

    hh::Vector3 startPosition{0};
};
