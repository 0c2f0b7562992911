#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Frame-rate set-up of the game scene: 60 frames per second, vertical sync off.
class GameSettings : public hh::Behaviour {
public:
    static inline hh::Ref<GameSettings> Instance;

    void Awake() override;
};
