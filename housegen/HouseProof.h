#pragma once

#include <memory>
#include <string>
#include <vector>

// Proves a generated house winnable before it is offered: headless child processes of the game
// (one engine exists per process, so a second one cannot run beside the player's) load the house
// with no window and no sound, and the bot plays it at an unpaced fixed step up to a limit of
// simulated seconds. The house is won only when the bot wins it in every child, each with random
// numbers of its own for the bot and the homeowners. Threads read the children's progress lines,
// so the game's own frames go on.
class HouseProof {
public:
    enum class Outcome { Running, Won, Lost, Failed };

    // The game program the children run; the game sets it from its own path at start-up.
    static inline std::string gameExecutable;

    // Starts `runs` children side by side on the level text; `timeLimit` in simulated seconds.
    // The first child's random numbers start from `seed` and the others' from seeds drawn from
    // it (`RunSeed`), so a proof plays the same way again.
    HouseProof(const std::string& houseText, float timeLimit, unsigned long long seed, int runs = 1);
    // Ends the children still running and forgets their folders.
    ~HouseProof();
    HouseProof(const HouseProof&) = delete;
    HouseProof& operator=(const HouseProof&) = delete;

    // Lost as soon as one child lost, Failed as soon as one ended without a verdict, Won once
    // every child won.
    Outcome Result() const;
    // One child's verdict so far.
    Outcome RunResult(int run) const;
    int Runs() const { return static_cast<int>(children.size()); }
    // The simulated time the slowest child has played over the limit, 0 to 1.
    float Progress() const;
    // Simulated seconds of the longest round the children won; 0 before.
    float RoundSeconds() const;

    static unsigned long long RunSeed(unsigned long long seed, int run);

    // The child's line for a verdict or progress, as the parent reads it.
    static constexpr const char* linePrefix = "house-proof: ";

private:
    class Child;
    std::vector<std::unique_ptr<Child>> children;
};
