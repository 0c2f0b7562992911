#pragma once

#include <filesystem>
#include <string>

// Which house the game scene plays next. From the second loop on every level is a generated house,
// and the "Random house" button asks for one in place of the next level; either is played only
// once the bot has won it (HouseLoading), and then it waits in the data folder with the level of
// the loop it stands for.
class HouseSlot {
public:
    // The level (loop * 1000 + level) the waiting house stands for; 0: none waits.
    static inline const std::string HOUSE_SLOT = "HOUSE_SLOT";
    static inline const std::string HOUSE_SEED = "HOUSE_SEED";
    static inline const std::string HOUSE_DIFFICULTY = "HOUSE_DIFFICULTY";
    // 1: the player asked for a random house in place of the next level.
    static inline const std::string HOUSE_REQUEST = "HOUSE_REQUEST";
    // The waiting house's file name in the data folder.
    static inline const std::string HOUSE_FILE = "house.json";

    static int Of(int loop, int level) { return loop * 1000 + level; }
    // The slot of the level the game scene plays next, from the stored progress; `levels` the count.
    static int Next(int levels);
    // The difficulty of the houses of a loop: 1 in the first two loops, then one more a loop.
    static int DifficultyOf(int loop);
    // The seeds tried for a level of a loop, one per attempt, the same on every device.
    static unsigned long long SeedFor(int slot, int attempt);

    // The waiting house's file in the data folder.
    static std::filesystem::path File();
    // Whether a proven house waits for `slot`.
    static bool Waiting(int slot);
    // Stores the proven house for `slot`, and `request` as HOUSE_REQUEST with its keys; false,
    // after one line, when the file cannot be written.
    static bool Keep(int slot, unsigned long long seed, int difficulty, const std::string& text,
                     int request = 0);
};
