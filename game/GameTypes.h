#pragma once

// Registers every component type of the engine and of each game folder.
void RegisterGameTypes();
