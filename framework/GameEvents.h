#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"

// The round's events; the end of a round is reported and, when won, stored, once per scene.
class GameEvents : public hh::Behaviour {
public:
    hh::Event<> OnGameStarted;
    hh::Event<> OnPlayerWon;
    hh::Event<> OnPlayerLost;

    static void Describe(hh::TypeBuilder<GameEvents>& type);

    void StartRound() { OnGameStarted.Invoke(); }
    void Initialize() { OnGameStarted.Invoke(); }
    void EndRound(bool win);
    void End() { EndRound(true); }
    void lose() { EndRound(false); }

private:
    bool _roundIsOver = false;
};
