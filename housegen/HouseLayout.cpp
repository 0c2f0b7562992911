/*
 * Cuts a rectangle into rooms by repeated splitting, then turns the cuts into wall pieces with
 * door gaps. Build tries the largest room first, and SplitAcross records each new wall together
 * with its door in the plan's doors. The front door is inserted ahead of those, and the walls come
 * last because AddWall reads the gaps from the doors. Room edges stay on whole numbers, which lets
 * coordinates be compared with exact equality.
 */
#include "housegen/HouseLayout.h"

#include <algorithm>
#include <numeric>

#include "housegen/HouseRandom.h"

namespace {

double Area(const HouseRect& rect) {
    return rect.Width() * rect.Depth();
}

// A wall on `line` from `from` to `to` ends on the two lines across it: it must not end in a door.
bool EndsInDoor(const HousePlan& plan, bool alongZ, double line, double from, double to) {
    return std::any_of(plan.doors.begin(), plan.doors.end(), [&](const HouseDoor& door) {
        const HouseWallLine& span = door.span;
        return span.alongZ != alongZ && (span.line == from || span.line == to) &&
               line > span.from - HouseLayout::doorJamb && line < span.to + HouseLayout::doorJamb;
    });
}

}  // namespace

void HouseLayout::Build(HousePlan& plan, int rooms, HouseRandom& random) {
    // The width stays even so that half of it is whole and the side walls lie on the grid: a width
    // of 14 runs from -7 to 7.
    int width = 8 + 2 * rooms + 2 * random.Range(0, 1);
    int depth = 7 + rooms + random.Range(0, 2);
    plan.outline = {-width / 2.0, 0, width / 2.0, static_cast<double>(depth)};
    plan.rooms = {plan.outline};
    while (static_cast<int>(plan.rooms.size()) < rooms) {
        std::vector<size_t> order(plan.rooms.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return Area(plan.rooms[a]) > Area(plan.rooms[b]); });
        bool split =
            std::any_of(order.begin(), order.end(), [&](size_t room) { return Split(plan, room, random); });
        // No room can take another wall, so the house keeps fewer rooms than asked for.
        if (!split) break;
    }
    AddFrontDoor(plan, random);
    const HouseRect& o = plan.outline;
    const double end = wallThickness / 2;
    // The two walls along x run half a thickness past the corners, filling the squares that the z
    // walls leave open.
    AddWall(plan, {false, o.z0, o.x0 - end, o.x1 + end});
    AddWall(plan, {false, o.z1, o.x0 - end, o.x1 + end});
    AddWall(plan, {true, o.x0, o.z0, o.z1});
    AddWall(plan, {true, o.x1, o.z0, o.z1});
    // Every split made one inner wall with one door.
    for (size_t i = 1; i < plan.doors.size(); ++i) AddWall(plan, plan.doors[i].wall);
}

bool HouseLayout::Split(HousePlan& plan, size_t room, HouseRandom& random) {
    const HouseRect& rect = plan.rooms[room];
    // The longer side is cut first, a random draw settles square rooms, and the other direction is
    // the fallback.
    bool acrossWidth = rect.Width() > rect.Depth() || (rect.Width() == rect.Depth() && random.Chance(50));
    return SplitAcross(plan, room, acrossWidth, random) || SplitAcross(plan, room, !acrossWidth, random);
}

bool HouseLayout::SplitAcross(HousePlan& plan, size_t room, bool alongZ, HouseRandom& random) {
    // A copy, since the room is overwritten and the vector may reallocate below.
    const HouseRect rect = plan.rooms[room];
    int lo = static_cast<int>(alongZ ? rect.x0 : rect.z0);
    int hi = static_cast<int>(alongZ ? rect.x1 : rect.z1);
    double from = alongZ ? rect.z0 : rect.x0;
    double to = alongZ ? rect.z1 : rect.x1;
    std::vector<int> lines;
    // Both halves keep at least minRoom: a side from -7 to 7 offers lines -2 to 2.
    for (int at = lo + minRoom; at <= hi - minRoom; ++at) {
        if (!EndsInDoor(plan, alongZ, at, from, to)) lines.push_back(at);
    }
    if (lines.empty()) return false;
    int at = lines[random.Range(0, static_cast<int>(lines.size()) - 1)];
    // Leaves at least one unit of wall at each end; a side of 5 has a single possible start, from
    // + 1.
    int doorFrom = random.Range(static_cast<int>(from) + 1, static_cast<int>(to) - 1 - doorWidth);
    const double line = at;
    plan.doors.push_back(
        {{alongZ, line, static_cast<double>(doorFrom), static_cast<double>(doorFrom + doorWidth)},
         {alongZ, line, from, to}});
    HouseRect first = rect, second = rect;
    if (alongZ) {
        first.x1 = second.x0 = at;
    } else {
        first.z1 = second.z0 = at;
    }
    plan.rooms[room] = first;
    plan.rooms.push_back(second);
    return true;
}

void HouseLayout::AddFrontDoor(HousePlan& plan, HouseRandom& random) {
    std::vector<size_t> street;
    for (size_t i = 0; i < plan.rooms.size(); ++i) {
        if (plan.rooms[i].z0 == plan.outline.z0) street.push_back(i);
    }
    plan.frontRoom = street[random.Range(0, static_cast<int>(street.size()) - 1)];
    const HouseRect& room = plan.rooms[plan.frontRoom];
    int from = random.Range(static_cast<int>(room.x0) + 1, static_cast<int>(room.x1) - 1 - frontDoorWidth);
    const HouseRect& o = plan.outline;
    plan.doors.insert(plan.doors.begin(), HouseDoor{{false, o.z0, static_cast<double>(from),
                                                     static_cast<double>(from + frontDoorWidth)},
                                                    {false, o.z0, o.x0, o.x1}});
}

void HouseLayout::AddWall(HousePlan& plan, const HouseWallLine& line) {
    std::vector<std::pair<double, double>> gaps;
    for (const HouseDoor& door : plan.doors) {
        if (door.span.alongZ == line.alongZ && door.span.line == line.line && door.span.from < line.to &&
            door.span.to > line.from)
            gaps.emplace_back(door.span.from, door.span.to);
    }
    // Walking the gaps in order leaves the solid stretches: a wall from -7 to 7 with a door from 1
    // to 5 gives -7 to 1 and 5 to 7.
    std::sort(gaps.begin(), gaps.end());
    double start = line.from;
    for (const auto& [from, to] : gaps) {
        if (from > start) plan.walls.push_back({line.alongZ, line.line, start, from});
        start = std::max(start, to);
    }
    if (line.to > start) plan.walls.push_back({line.alongZ, line.line, start, line.to});
}
