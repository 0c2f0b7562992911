#pragma once

#include "platform/content/EventBinding.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"

// The round's events; reports the end of a round and stores the level on a win, once per scene.
class GameEvents : public hh::Behaviour {
public:
    hh::Event<> OnGameStarted;
    hh::Event<> OnPlayerWon;
    hh::Event<> OnPlayerLost;
    // Content's reactions to the end of a round (sounds, the coin effect), raised after the
    // code listeners of OnPlayerWon and OnPlayerLost.
    hh::BindableEvent onWon;
    hh::BindableEvent onLost;

    // Raises OnGameStarted.
    void StartRound();
    // The same as StartRound.
    void Initialize();
    // The first call stores the level on a win, then reports the stage and raises OnPlayerWon or
    // OnPlayerLost; later calls do nothing.
    void EndRound(bool win);
    // EndRound(true), for content bindings.
    void End();
    // EndRound(false), for content bindings.
    void lose();

    static void Describe(hh::TypeBuilder<GameEvents>& type);

private:
    bool _roundIsOver = false;
};
