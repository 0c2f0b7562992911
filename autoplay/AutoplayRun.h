#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {
class Engine;
}

class GameplayManager;
class GridGoal;
class ItemData;
class ItemTarget;

// Follows a whole run of the game, played by the bot or replayed, across scene loads: one line
// per round ("autoplay: level 3 won in 74.2 s, delivered 5, taken back 1", "autoplay: level 2
// given up after 480.0 s, delivered 3 of 5", or "autoplay: grid house won in 41.2 s, placed 3"),
// the loops through the levels (stopping the game after `loops` of them), a progress line on long
// headless runs, and the summary at the end. A round left for the home screen before it ended is
// given up, whoever pressed back.
class AutoplayRun : public hh::Behaviour {
public:
    struct Round {
        int level = 0;
        bool won = false;
        bool givenUp = false;
        float seconds = 0;
        int delivered = 0;  // targets filled
        int targets = 0;
        int takenBack = 0;
        bool gridHouse = false;
        int placed = 0;  // grid house: marks filled
    };

    // Starts every line: "autoplay" or "replay".
    std::string prefix = "autoplay";
    // Full loops through the levels (wins of the last level) after which the game quits, once the
    // last win panel has shown; 0: never.
    int loops = 0;
    float winPanelWait = 4;
    // Each loop goes on from the last level's win to the grid house and ends once it is furnished.
    bool gridHouseInLoop = false;
    // A progress line every two seconds of real time: in place on a terminal, plain otherwise.
    bool progress = false;
    // A heist round still open after this multiple of `PlayTime` is given up as a player does:
    // the finger lifts, the back key leads home, and the next level is picked there. 0: never
    // (a replay leaves a round only where its recording did).
    float giveUpAfter = 0;

    // Simulated seconds the bot is given to win a level of `targets` targets.
    static float PlayTime(int targets) { return 90.0f + 30.0f * static_cast<float>(targets); }

    // A run that survives scene loads and follows every round from now on.
    static AutoplayRun& Start(hh::Engine& engine);

    void Update() override;

    const std::vector<Round>& Rounds() const { return rounds; }
    // The round being played, as far as it has come.
    const Round& Current() const { return round; }
    int LoopsDone() const { return loopsDone; }
    // The last level is won or given up and the loop goes on in the grid house.
    bool GridHouseNext() const;
    // The level to pick in the level selector after the last round was given up; 0: none.
    int LevelAfterGivingUp() const;
    // "autoplay: 5 levels, 4 won, 0 lost, 1 given up, 412.7 s simulated in 3.1 s"
    std::string Summary() const;

private:
    void SceneLoaded();
    void Follow();
    void FollowGridHouse();
    void Finish();
    void GiveUp();
    void PrintRound() const;
    void ShowProgress();
    // Items held by a homeowner, counted once as they are taken.
    void CountTakes();

    hh::Ref<GameplayManager> game;
    hh::Ref<GridGoal> gridGoal;
    std::vector<hh::Ref<ItemData>> items;
    std::vector<hh::Ref<ItemTarget>> targets;
    std::vector<bool> heldByHomeowner;
    Round round;
    int levels = 0;
    bool roundOpen = false;
    float backIn = 0;  // the back key is pressed again this much later while the round stays
    int loopsDone = 0;
    float quitIn = -1;  // counts down to quitting; negative: not quitting
    std::vector<Round> rounds;
    double simulated = 0;
    long long frames = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastProgress = started;
    long long framesAtProgress = 0;
};
