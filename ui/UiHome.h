#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

// The first scene's home screen, seen when the player comes back to it: play on, or pick a level.
class UiHome : public hh::Behaviour {
public:
    // The back key on the home screen leaves the game, as a phone's back key does on an app's
    // first screen.
    void Update() override;

    // Loads the scene the level loader picks, as at start-up.
    void BtnPlay();
    // Opens the level selector.
    void BtnLevels();

    static void Describe(hh::TypeBuilder<UiHome>& type);
};
