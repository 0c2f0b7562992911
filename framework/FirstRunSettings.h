#pragma once

#include "platform/core/Component.h"

// In the first scene: on the very first run the sound setting is stored as on, so a new player
// hears the game.
class FirstRunSettings : public hh::Behaviour {
public:
    // Stores sound on when no sound state was ever stored.
    void Awake() override;
};
