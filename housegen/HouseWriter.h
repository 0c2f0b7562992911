#pragma once

#include <string>

#include "housegen/HousePlan.h"

// Writes a house as a level file in the form of the hand-made levels (content/levels): ground,
// yard, floor and wall pieces, the furniture and target prefabs, the player, the camera rig, the
// homeowners with their homes and the release points.
class HouseWriter {
public:
    // The level's JSON text, two spaces a level, ending in a new line.
    static std::string Write(const HousePlan& plan);
};
