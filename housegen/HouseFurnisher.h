#pragma once

#include <optional>
#include <string>
#include <utility>

#include "housegen/FurnitureCatalog.h"
#include "housegen/HousePlan.h"

class HouseRandom;

// What a house of one difficulty holds and how watchful its homeowners are.
struct HouseDifficulty {
    int rooms = 3;
    int items = 5;
    int homeowners = 1;
    double acceleration = 12;
    double angularSpeed = 360;
    double sightRange = 7;
    double sightAngle = 60;

    // Rises with `difficulty` (1 and up) to a ceiling where a house still fits a phone's round.
    static HouseDifficulty For(int difficulty);
};

// Puts furniture in the rooms of a laid-out house, against the walls with free floor in front of
// each piece to carry it away and out of the doorways; its targets in rows in the yard; the
// homeowners with a home point in each of their rooms, owning the pieces there; the player at the
// front door.
class HouseFurnisher {
public:
    // The gap kept between a piece and its wall, and the free floor kept in front of it.
    static constexpr double wallGap = 0.1;
    static constexpr double frontClear = 2.5;
    static constexpr double doorClear = 2.4;
    static constexpr double targetGap = 0.8;
    // Pieces keep a way between them (or none at all): no corner of floor is shut in by them.
    static constexpr double pieceGap = 1.2;
    // The player standing against a piece: his centre this far in front of its face, and his
    // pickup trigger's reach from there whichever way he faces (its radius and how far ahead of
    // him it sits). No other piece lies within that reach: the trigger would touch both, and since
    // a fill ends when any item leaves the trigger, the ring might never fill there.
    static constexpr double pickupAt = 0.4;
    static constexpr double pickupRadius = 1.5;

    HouseFurnisher(HousePlan& plan, const FurnitureCatalog& catalog, HouseRandom& random)
        : plan(plan), catalog(catalog), random(random) {}

    void Furnish(const HouseDifficulty& difficulty);

private:
    bool TryPlace(size_t room, const FurnitureCatalog::Piece& piece);
    bool Fits(const HouseItem& item, const HouseRect& inside) const;
    void PlaceTargets();
    // The catalog's piece of a type the plan holds.
    const FurnitureCatalog::Piece& PieceOf(const std::string& type) const;
    void PlaceHomeowners(const HouseDifficulty& difficulty);
    // Free points of the room (HomePoint) until the homeowner has `upTo`.
    void AddHomePoints(HouseHomeowner& homeowner, const HouseRect& room, size_t upTo) const;
    // A free point of the room for a home point: its centre, or a step off it.
    std::optional<std::pair<double, double>> HomePoint(const HouseRect& room, int step) const;

    HousePlan& plan;
    const FurnitureCatalog& catalog;
    HouseRandom& random;
};
