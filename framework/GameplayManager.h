#pragma once

#include "framework/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"

// The entry points of a round: start it, end it once.
class GameplayManager : public TarvuUtility::Singleton<GameplayManager> {
public:
    // Set by StartGame, never cleared.
    bool gameStarted = false;
    // Set by the first EndGame, never cleared.
    bool gameIsOver = false;
    // Raised by every StartGame after the round's start, with or without the flow service: the
    // panels show the heads-up display.
    hh::Event<> OnStartGame;

    // Before the first frame: 60 frames per second at time scale 1.
    void Start() override;

    // Raises the round's start, then OnStartGame; runs in full on every call.
    void StartGame();
    // The first call ends the round as won or lost; later calls do nothing.
    void EndGame(bool win);

    static void Describe(hh::TypeBuilder<GameplayManager>& type);
};
