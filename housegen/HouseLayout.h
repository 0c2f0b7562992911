#pragma once

#include "housegen/HousePlan.h"

class HouseRandom;

// The rooms of a house on a one-unit grid: the outline is split again and again, each split a
// wall with a door gap, so every room is reached from every other; a front door opens a room
// onto the yard at z = 0.
class HouseLayout {
public:
    static constexpr double wallThickness = 0.3;
    // A carried bed (2 across) passes with room to spare.
    static constexpr int doorWidth = 3;
    static constexpr int frontDoorWidth = 4;
    static constexpr int minRoom = 5;
    // How far a wall that meets another keeps from a door in it.
    static constexpr double doorJamb = 0.7;

    // Fills the outline, rooms, doors (front door first) and wall pieces of `plan`.
    static void Build(HousePlan& plan, int rooms, HouseRandom& random);

private:
    static bool Split(HousePlan& plan, size_t room, HouseRandom& random);
    static bool SplitAcross(HousePlan& plan, size_t room, bool alongZ, HouseRandom& random);
    static void AddFrontDoor(HousePlan& plan, HouseRandom& random);
    // The pieces of `line` that are left between its doors.
    static void AddWall(HousePlan& plan, const HouseWallLine& line);
};
