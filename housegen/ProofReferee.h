#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {
class Engine;
}

class AutoplayRun;

// The child's side of a house proof (`--prove SECONDS`): tells the parent on standard output how
// far the bot has played and how its first round ended, and ends the game then, or once the
// simulated time limit has passed with the round still open. A house that does not load as a level
// (the game goes to prove another) is lost at once.
class ProofReferee : public hh::Behaviour {
public:
    float timeLimit = 240;

    // A referee that survives scene loads.
    static ProofReferee& Start(hh::Engine& engine, float timeLimit);

    void Update() override;

private:
    void Verdict(bool won, float seconds);
    void TimeUp();

    hh::Ref<AutoplayRun> run;
    float played = 0;
    float reportIn = 0;
    bool over = false;
};
