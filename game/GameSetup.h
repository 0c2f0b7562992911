#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/app/HostOptions.h"
#include "platform/core/Engine.h"

// The number of heist levels the game scene (build index 2) lists for its LevelManager, or
// nothing when the scene cannot be read or lists none.
std::optional<int> HeistLevelCount();

// Applies the game's options to the running engine: `--level K` stores "K - 1 won", as if the
// player got there; `--autoplay` attaches the bot, and it and `--replay` have their rounds
// followed (a headless bot with no limit plays one loop). False, after one line, for a level the
// game does not have.
bool ConfigureGame(hh::Engine& engine, const hh::HostOptions& options);

// `--generate SEED --difficulty D --out FILE`: writes the house (to standard output without a
// file); the exit code.
int GenerateHouse(const hh::HostOptions& options);

// The stored progress a recorded run starts from, and so its replay: "Level", "Loop", the hints
// learnt and the house slot's keys.
std::vector<std::string> ProgressKeys();
// The data folder's files a recorded run starts from: the waiting house.
std::vector<std::string> ProgressFiles();

// The run's summary, after its last frame.
void FinishGame(hh::Engine& engine);
