#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class PlayerBrain;

// The trigger volume over the house's interior: the walls fade out when the character enters
// and back in when one of its colliders leaves.
class TriggerHouseIntrerior : public hh::Behaviour {
public:
    hh::Ref<PlayerBrain> triggeredBrain;

    void OnTriggerEnter(hh::Collider& other) override;
    void OnTriggerExit(hh::Collider& other) override;
};
