#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class PlayerInput;

// Service root of the player's input.
class PlayerService : public hh::Behaviour {
public:
    static inline hh::Ref<PlayerService> Instance;

    hh::Ref<PlayerInput> playerInput;

    void Awake() override;
};
