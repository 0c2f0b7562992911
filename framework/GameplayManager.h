#pragma once

#include "framework/Singleton.h"
#include "platform/core/TypeRegistry.h"

// The round's entry points: starting it and ending it once, won or lost.
class GameplayManager : public TarvuUtility::Singleton<GameplayManager> {
public:
    bool gameStarted = false;
    bool gameIsOver = false;

    static void Describe(hh::TypeBuilder<GameplayManager>& type);

    // Before the first frame: 60 frames per second at time scale 1.
    void Start() override;

    void StartGame();
    // Only the first call ends the round; later ones are ignored.
    void EndGame(bool win);
};
