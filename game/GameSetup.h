#pragma once

#include <optional>

#include "platform/app/HostOptions.h"
#include "platform/core/Engine.h"

// The number of heist levels the game scene (build index 2) lists for its LevelManager, or
// nothing when the scene cannot be read or lists none.
std::optional<int> HeistLevelCount();

// Applies the game's options to the running engine: `--level K` stores "K - 1 won", as if the
// player got there, and `--autoplay` attaches the bot. False, after one line, for a level the
// game does not have.
bool ConfigureGame(hh::Engine& engine, const hh::HostOptions& options);
