#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

// Proves a generated house winnable before it is offered: a headless child process of the game
// (one engine exists per process, so a second one cannot run beside the player's) loads the house
// with no window and no sound, and the bot plays it at an unpaced fixed step up to a limit of
// simulated seconds. A thread reads the child's progress lines, so the game's own frames go on.
class HouseProof {
public:
    enum class Outcome { Running, Won, Lost, Failed };

    // The game program the child runs; the game sets it from its own path at start-up.
    static inline std::string gameExecutable;

    // Starts the child on the level text; `timeLimit` in simulated seconds. The child's random
    // numbers start from `seed`, so a proof plays the same way again.
    HouseProof(const std::string& houseText, float timeLimit, unsigned long long seed);
    // Ends the child if it still runs and forgets its folder.
    ~HouseProof();
    HouseProof(const HouseProof&) = delete;
    HouseProof& operator=(const HouseProof&) = delete;

    Outcome Result() const { return outcome.load(); }
    // The simulated time played so far over the limit, 0 to 1.
    float Progress() const { return progress.load(); }
    // Simulated seconds of the round the bot won or lost; 0 before.
    float RoundSeconds() const { return roundSeconds.load(); }

    // The child's line for a verdict or progress, as the parent reads it.
    static constexpr const char* linePrefix = "house-proof: ";

private:
    void Start(const std::string& houseText, unsigned long long seed);
    void Read(int fd);
    void TakeLine(const std::string& line);

    float timeLimit;
    std::filesystem::path folder;
    pid_t child = -1;
    std::atomic<bool> reaped{false};
    std::atomic<Outcome> outcome{Outcome::Running};
    std::atomic<float> progress{0};
    std::atomic<float> roundSeconds{0};
    std::thread reader;
};
