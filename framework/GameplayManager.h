#pragma once

#include "framework/Singleton.h"
#include "platform/core/TypeRegistry.h"

// The entry points of a round: start it, end it once.
class GameplayManager : public TarvuUtility::Singleton<GameplayManager> {
public:
    // Set by StartGame, never cleared.
    bool gameStarted = false;
    // Set by the first EndGame, never cleared.
    bool gameIsOver = false;

    // Before the first frame: 60 frames per second at time scale 1.
    void Start() override;

    // Raises the round's start and shows the heads-up display; runs in full on every call.
    void StartGame();
    // The first call ends the round as won or lost; later calls do nothing.
    void EndGame(bool win);

    static void Describe(hh::TypeBuilder<GameplayManager>& type);
};
