/*
 * Fills a planned house with furniture, homeowners and yard targets, writing the results into
 * `plan`. Furnish drives the steps: TryPlace sets catalogue pieces against room walls, with Fits
 * rejecting blocked spots, then PlaceHomeowners deals out the rooms as patrols and PlaceTargets
 * lays out one target per placed item. The plan must already hold its rooms, doors, outline and
 * front room. Furniture comes first because both later steps read the placed items.
 */
#include "housegen/HouseFurnisher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "housegen/HouseLayout.h"
#include "housegen/HouseRandom.h"

namespace {

// The rows of targets in the yard, nearest the house first.
constexpr double firstRowZ = -4.5;
constexpr double rowStep = 3;
constexpr double playerZ = -2.5;
// The margin a patrol point keeps from a piece's box.
constexpr double homeClear = 0.8;

// Snaps to a tenth: positions drawn as whole tenths print the same everywhere.
double Tenth(double value) {
    return std::round(value * 10) / 10;
}

// One side of a room: the wall's line, and which way the room lies from it.
struct Side {
    bool alongZ;  // the wall runs along z (a west or east wall)
    double line;
    double inward;  // +1 or -1 along the axis across the wall
    int yaw;        // turns the piece's front (+z) to face into the room
};

std::array<Side, 4> SidesOf(const HouseRect& room) {
    // Each yaw turns +z to the inward direction: 0 keeps +z, 180 gives -z, 90 gives +x and -90
    // gives -x.
    return {Side{false, room.z0, 1, 0}, Side{false, room.z1, -1, 180}, Side{true, room.x0, 1, 90},
            Side{true, room.x1, -1, -90}};
}

}  // namespace

HouseDifficulty HouseDifficulty::For(int difficulty) {
    // Values outside 1 to 6 are clamped. Difficulty 1 gives 3 rooms, 5 items and one homeowner;
    // difficulty 6 gives 8 rooms, 15 items and three homeowners with a sight range of 7.5.
    int d = std::clamp(difficulty, 1, 6);
    HouseDifficulty rules;
    rules.rooms = 2 + d;
    rules.items = 3 + 2 * d;
    rules.homeowners = d >= 5 ? 3 : d >= 3 ? 2 : 1;
    rules.acceleration = 12 + 2 * (d - 1);
    rules.angularSpeed = 360 + 60 * (d - 1);
    rules.sightRange = 5 + 0.5 * (d - 1);
    rules.sightAngle = 50 + 5 * (d - 1);
    return rules;
}

void HouseFurnisher::Furnish(const HouseDifficulty& difficulty) {
    std::vector<FurnitureCatalog::Piece> pieces = catalog.Pieces();
    random.Shuffle(pieces);
    std::vector<size_t> rooms(plan.rooms.size());
    std::iota(rooms.begin(), rooms.end(), size_t{0});
    random.Shuffle(rooms);
    size_t next = 0;
    // Allows four tries per wanted item, moving to the next room and the next piece each time,
    // even after a failure. With 5 items and 3 rooms that is at most 20 tries, and the fourth is
    // back in the first room. A crowded house may end up with fewer items than asked for.
    for (int tries = 0; tries < difficulty.items * 4 &&
                        static_cast<int>(plan.items.size()) < difficulty.items && !pieces.empty();
         ++tries) {
        TryPlace(rooms[static_cast<size_t>(tries) % rooms.size()], pieces[next++ % pieces.size()]);
    }
    PlaceHomeowners(difficulty);
    PlaceTargets();
}

// Draws up to 12 random spots along the room's walls and keeps the first that Fits; on false the
// plan is unchanged.
bool HouseFurnisher::TryPlace(size_t room, const FurnitureCatalog::Piece& piece) {
    const HouseRect& rect = plan.rooms[room];
    const HouseRect inside = rect.Grown(-HouseLayout::wallThickness / 2);
    for (int attempt = 0; attempt < 12; ++attempt) {
        const Side side = SidesOf(rect)[static_cast<size_t>(random.Range(0, 3))];
        double lo = side.alongZ ? inside.z0 : inside.x0;
        double hi = side.alongZ ? inside.z1 : inside.x1;
        // Counts the tenths of play left after the piece and 0.3 at each end. A 4 long wall and a
        // 1.25 wide piece leave 2.15, so 21 steps. A negative count means this side is too short,
        // but another draw may pick a longer one.
        int steps = static_cast<int>(std::floor((hi - lo - piece.width - 0.6) * 10));
        if (steps < 0) continue;
        double along = Tenth(lo + 0.3 + piece.width / 2 + random.Range(0, steps) / 10.0);
        // The room's line runs along the middle of the wall, so half the thickness comes before
        // the gap and half the depth.
        double across =
            side.line + side.inward * (HouseLayout::wallThickness / 2 + wallGap + piece.depth / 2);
        double frontAt = across + side.inward * (piece.depth / 2 + frontClear / 2);
        double releaseAt = across + side.inward * (piece.depth / 2 + 1.1);
        // Turns along and across ranges into x and z, swapping them for a wall that runs along z.
        auto rectAt = [&](double centreAcross, double extentAcross, double widenedBy = 0) {
            double a = along - piece.width / 2 - widenedBy, b = along + piece.width / 2 + widenedBy;
            double c = centreAcross - extentAcross / 2, e = centreAcross + extentAcross / 2;
            return side.alongZ ? HouseRect{c, a, e, b} : HouseRect{a, c, b, e};
        };
        HouseItem item;
        item.type = piece.type;
        item.yaw = side.yaw;
        item.body = rectAt(across, piece.depth);
        item.front = rectAt(frontAt, frontClear);
        // The strip from the piece's front to the far edge of the pickup circle. It is widened for
        // narrow pieces, so it is never narrower than the circle's diameter.
        const double reach = pickupAt + pickupRadius;
        item.reach = rectAt(across + side.inward * (piece.depth / 2 + reach / 2), reach,
                            std::max(0.0, pickupRadius - piece.width / 2));
        item.room = static_cast<int>(room);
        // The piece's origin sits where its box's centre, turned with it, comes on the planned spot.
        double yawRad = side.yaw * 3.14159265358979323846 / 180;
        // With yaw 90, a box centre at (0.2, 0.5) turns into an offset of (0.5, -0.2).
        double offsetX = piece.centreX * std::cos(yawRad) + piece.centreZ * std::sin(yawRad);
        double offsetZ = -piece.centreX * std::sin(yawRad) + piece.centreZ * std::cos(yawRad);
        double bodyX = side.alongZ ? across : along, bodyZ = side.alongZ ? along : across;
        // Only the origin is rounded; the rectangles above keep their exact values and may differ
        // from it by up to 0.05 per axis.
        item.x = Tenth(bodyX - offsetX);
        item.z = Tenth(bodyZ - offsetZ);
        item.releaseX = side.alongZ ? releaseAt : along;
        item.releaseZ = side.alongZ ? along : releaseAt;
        if (!Fits(item, inside)) continue;
        plan.items.push_back(item);
        return true;
    }
    return false;
}

bool HouseFurnisher::Fits(const HouseItem& item, const HouseRect& inside) const {
    // The reach strip is not tested here, so it may extend past the room.
    if (!inside.Contains(item.body) || !inside.Contains(item.front)) return false;
    for (const HouseDoor& door : plan.doors) {
        const HouseWallLine& s = door.span;
        // The zone covers both sides of the door and 0.4 beyond each end. Only the body must stay
        // out of it.
        HouseRect zone = s.alongZ
                             ? HouseRect{s.line - doorClear, s.from - 0.4, s.line + doorClear, s.to + 0.4}
                             : HouseRect{s.from - 0.4, s.line - doorClear, s.to + 0.4, s.line + doorClear};
        if (zone.Overlaps(item.body)) return false;
    }
    // Checked in both directions, since a new piece could also block one already placed. Fronts
    // and reach strips may overlap each other, because free floor can be shared.
    return std::none_of(plan.items.begin(), plan.items.end(), [&](const HouseItem& other) {
        return other.body.Grown(pieceGap).Overlaps(item.body) || other.front.Overlaps(item.body) ||
               other.body.Overlaps(item.front) || other.reach.Overlaps(item.body) ||
               other.body.Overlaps(item.reach);
    });
}

void HouseFurnisher::PlaceTargets() {
    const double maxRow = plan.outline.Width() + 4;
    std::vector<std::vector<const FurnitureCatalog::Piece*>> rows(1);
    std::vector<double> widths{0};
    for (const HouseItem& item : plan.items) {
        const FurnitureCatalog::Piece& piece = PieceOf(item.type);
        // The first test keeps a piece wider than the limit from leaving an empty row before it.
        if (widths.back() > 0 && widths.back() + targetGap + piece.width > maxRow) {
            rows.emplace_back();
            widths.push_back(0);
        }
        widths.back() += (widths.back() > 0 ? targetGap : 0) + piece.width;
        rows.back().push_back(&piece);
    }
    plan.yard = {-maxRow / 2, firstRowZ, maxRow / 2, -1.5};
    for (size_t r = 0; r < rows.size(); ++r) {
        // Centres the row on x = 0: a row 6 wide starts at -3. Successive rows lie at z -4.5,
        // -7.5, -10.5 and so on.
        double x = -widths[r] / 2;
        double z = firstRowZ - rowStep * static_cast<double>(r);
        for (const FurnitureCatalog::Piece* piece : rows[r]) {
            // Turned to face the house, as the hand-made yards have them: the box's centre turns too.
            HouseTarget target{piece->type,
                               Tenth(x + piece->width / 2 + piece->centreX),
                               Tenth(z + piece->centreZ),
                               {x, z - piece->depth / 2, x + piece->width, z + piece->depth / 2}};
            plan.targets.push_back(target);
            x += piece->width + targetGap;
            // The yard grows to leave at least 1 around each target on these three sides; the edge
            // towards the house stays at -1.5.
            plan.yard.z0 = std::min(plan.yard.z0, target.body.z0 - 1);
            plan.yard.x0 = std::min(plan.yard.x0, target.body.x0 - 1);
            plan.yard.x1 = std::max(plan.yard.x1, target.body.x1 + 1);
        }
    }
    // Needs at least one door, and the first must run along x, since the middle of its span
    // becomes the player's x.
    const HouseWallLine& front = plan.doors.front().span;
    plan.playerX = (front.from + front.to) / 2;
    plan.playerZ = playerZ;
}

const FurnitureCatalog::Piece& HouseFurnisher::PieceOf(const std::string& type) const {
    // The type must come from this catalogue, as it does for pieces TryPlace adds; the result is
    // dereferenced without a check.
    return *std::find_if(catalog.Pieces().begin(), catalog.Pieces().end(),
                         [&](const FurnitureCatalog::Piece& piece) { return piece.type == type; });
}

void HouseFurnisher::PlaceHomeowners(const HouseDifficulty& difficulty) {
    // The homeowners keep to the rooms behind the entrance: the way out is the player's to find.
    std::vector<size_t> order;
    for (size_t i = 0; i < plan.rooms.size(); ++i) {
        // With fewer than three rooms the front room is used too.
        if (i != plan.frontRoom || plan.rooms.size() < 3) order.push_back(i);
    }
    random.Shuffle(order);
    // No more homeowners than rooms, so each has at least one; `order` must not be empty.
    int count = std::clamp(difficulty.homeowners, 1, static_cast<int>(order.size()));
    plan.homeowners.assign(static_cast<size_t>(count), {});
    // A front room left out of `order` keeps owner 0, so its items belong to the first homeowner.
    std::vector<int> ownerOfRoom(plan.rooms.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // Deals the rooms in turn: with five rooms and two homeowners, the first gets positions 0,
        // 2 and 4 and the second gets 1 and 3.
        int owner = static_cast<int>(i % static_cast<size_t>(count));
        ownerOfRoom[order[i]] = owner;
        HouseHomeowner& homeowner = plan.homeowners[static_cast<size_t>(owner)];
        // Asking for one more than he has adds at most one point per room.
        AddHomePoints(homeowner, plan.rooms[order[i]], homeowner.points.size() + 1);
    }
    for (size_t h = 0; h < plan.homeowners.size(); ++h) {
        HouseHomeowner& homeowner = plan.homeowners[h];
        // A patrol needs two points: more in his rooms, and at worst the middle of his first room.
        for (size_t i = 0; i < order.size(); ++i) {
            if (ownerOfRoom[order[i]] == static_cast<int>(h))
                AddHomePoints(homeowner, plan.rooms[order[i]], 2);
        }
        // The first `count` rooms went to homeowners 0, 1, 2 in turn, so order[h] is his.
        const HouseRect& first = plan.rooms[order[h]];
        if (homeowner.points.empty())
            homeowner.points.emplace_back(Tenth(first.CentreX()), Tenth(first.CentreZ()));
        homeowner.yaw = 90 * random.Range(0, 3);
        homeowner.acceleration = difficulty.acceleration;
        homeowner.angularSpeed = difficulty.angularSpeed;
        homeowner.sightRange = difficulty.sightRange;
        homeowner.sightAngle = difficulty.sightAngle;
    }
    for (HouseItem& item : plan.items) item.owner = ownerOfRoom[static_cast<size_t>(item.room)];
}

void HouseFurnisher::AddHomePoints(HouseHomeowner& homeowner, const HouseRect& room, size_t upTo) const {
    // Candidates start at the room's centre. The second pass meets points already taken, hence the
    // duplicate check.
    for (int step = 0; step < 5 && homeowner.points.size() < upTo; ++step) {
        auto point = HomePoint(room, step);
        if (point &&
            std::find(homeowner.points.begin(), homeowner.points.end(), *point) == homeowner.points.end())
            homeowner.points.push_back(*point);
    }
}

std::optional<std::pair<double, double>> HouseFurnisher::HomePoint(const HouseRect& room, int step) const {
    static constexpr double offsets[][2] = {{0, 0}, {1.5, 0}, {-1.5, 0}, {0, 1.5}, {0, -1.5}};
    double x = Tenth(room.CentreX() + offsets[step][0]);
    double z = Tenth(room.CentreZ() + offsets[step][1]);
    // Points keep 1 from the room's edge. In a room 4 wide that leaves 1 either side of the
    // centre, so the 1.5 offsets across it fail.
    bool free = room.Grown(-1).Contains(x, z) &&
                std::none_of(plan.items.begin(), plan.items.end(), [&](const HouseItem& item) {
                    return item.body.Grown(homeClear).Contains(x, z);
                });
    if (!free) return std::nullopt;
    return std::pair{x, z};
}
