#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class Rigidbody;
}

class PlayerAnimation;
class PlayerPickupTrigger;
class PlayerTaker;

// The character's shared record: its speed scale, its last speed and direction, and its parts.
class PlayerData : public hh::Behaviour {
public:
    float speedMultiplier = 1;
    float walkSpeed = 0;
    hh::Ref<PlayerAnimation> playerAnimation;
    hh::Vector3 moveDirection{0};
    hh::Ref<hh::Rigidbody> rb;
    hh::Ref<PlayerTaker> taker;
    hh::Ref<PlayerPickupTrigger> pickupTrigger;

    static void Describe(hh::TypeBuilder<PlayerData>& type);

    // Creation: the rigid body, the animation wrapper and the carrier from this scene object.
    void Awake() override;
};
