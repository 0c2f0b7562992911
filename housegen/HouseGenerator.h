#pragma once

#include <string>

#include "housegen/HouseFurnisher.h"
#include "housegen/HousePlan.h"

// Builds a heist level from a seed and a difficulty: the same pair gives the same house, byte
// for byte.
class HouseGenerator {
public:
    static HousePlan Plan(unsigned long long seed, int difficulty);
    // The level file's text (HouseWriter).
    static std::string Generate(unsigned long long seed, int difficulty);
};
