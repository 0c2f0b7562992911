#pragma once

#include <string>
#include <vector>

// A rectangle on the floor (x to the right, z away from the street), in world units.
struct HouseRect {
    double x0 = 0, z0 = 0, x1 = 0, z1 = 0;

    double Width() const { return x1 - x0; }
    double Depth() const { return z1 - z0; }
    double CentreX() const { return (x0 + x1) / 2; }
    double CentreZ() const { return (z0 + z1) / 2; }
    bool Overlaps(const HouseRect& other) const {
        return x0 < other.x1 && other.x0 < x1 && z0 < other.z1 && other.z0 < z1;
    }
    bool Contains(const HouseRect& other) const {
        return other.x0 >= x0 && other.x1 <= x1 && other.z0 >= z0 && other.z1 <= z1;
    }
    bool Contains(double x, double z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    HouseRect Grown(double by) const { return {x0 - by, z0 - by, x1 + by, z1 + by}; }
};

// A straight wall on a line of constant x (`alongZ`) or constant z, from `from` to `to` along it.
struct HouseWallLine {
    bool alongZ = false;
    double line = 0;
    double from = 0, to = 0;
};

// A gap in a wall line; `wall` is the whole line it is cut in.
struct HouseDoor {
    HouseWallLine span;
    HouseWallLine wall;
};

struct HouseItem {
    std::string type;
    double x = 0, z = 0;
    int yaw = 0;  // degrees; the front of the piece faces into its room
    HouseRect body;
    HouseRect front;  // kept free so the piece can be carried away
    HouseRect reach;  // where the player's pickup trigger reaches from in front: no other piece there
    double releaseX = 0, releaseZ = 0;
    int room = 0;
    int owner = 0;
};

struct HouseTarget {
    std::string type;
    double x = 0, z = 0;
    HouseRect body;
};

struct HouseHomeowner {
    std::vector<std::pair<double, double>> points;
    int yaw = 0;
    double acceleration = 12;
    double angularSpeed = 360;
    double sightRange = 7;
    double sightAngle = 60;
};

// Everything a generated house holds, before it is written as a level.
struct HousePlan {
    unsigned long long seed = 0;
    int difficulty = 1;
    HouseRect outline;
    std::vector<HouseRect> rooms;
    size_t frontRoom = 0;              // the room the front door opens
    std::vector<HouseWallLine> walls;  // wall pieces, doors already cut out
    std::vector<HouseDoor> doors;      // the front door first
    std::vector<HouseItem> items;
    std::vector<HouseTarget> targets;
    std::vector<HouseHomeowner> homeowners;
    HouseRect yard;
    double playerX = 0, playerZ = 0;
};
