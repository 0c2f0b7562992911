/*
 * Turns a finished HousePlan into the JSON text of a level. Write builds one list of top-level
 * objects, with helpers adding the house, furniture and homeowners, and dumps it at the end.
 * Objects refer to each other by "#id" strings made from their index in the plan, so the helpers
 * must number things alike: an item's owner 1 is the object that AddHomeowners calls homeowner1.
 * The ordered JSON type keeps keys as inserted, and coordinates pass through Num, which keeps the
 * text stable.
 */
#include "housegen/HouseWriter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

constexpr double groundMargin = 30;
// Room round the play area for the navigation grid: a homeowner or the bot walking round a
// corner of the house or a target stays on it.
constexpr double playMargin = 6;

// Rounded to a thousandth, whole numbers as whole: the same text on every machine.
Json Num(double value) {
    // 1.23456 becomes 1.235, 3.0 becomes 3, and -0.0001 becomes plain 0 because the cast drops the
    // sign of a negative zero. The size limit keeps the cast within the range of long long.
    double rounded = std::round(value * 1000) / 1000;
    if (rounded == std::floor(rounded) && std::abs(rounded) < 1e9) return static_cast<long long>(rounded);
    return rounded;
}

Json Vec(double x, double y, double z) {
    return Json::array({Num(x), Num(y), Num(z)});
}

// The rectangle gives the middle and the full size, and y is the height of the middle, not of the
// underside.
Json Box(const std::string& name, const HouseRect& rect, double y, double height, const char* material,
         bool collider) {
    // The JSON library reads a braced list as an object only if every element is a pair that
    // starts with a string, and otherwise as an array. The extra braces round a component are
    // therefore what makes a list of objects; removing a pair can change the structure without a
    // compile error.
    Json components = Json::array({{{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"materials", {material}}}});
    if (collider) components.push_back({{"type", "BoxCollider"}});
    return {{"name", name},
            {"transform",
             {{"position", Vec(rect.CentreX(), y, rect.CentreZ())},
              {"scale", Vec(rect.Width(), height, rect.Depth())}}},
            {"components", components}};
}

// The house, the yard, the targets, the player's start and the homeowners' points.
HouseRect PlayArea(const HousePlan& plan) {
    HouseRect area = plan.outline;
    // Stretches the area just enough to take in a point: x from 0 to 10 with a point at -3 becomes
    // -3 to 10. A point already inside changes nothing, so two opposite corners are enough for the
    // yard.
    auto hold = [&area](double x, double z) {
        area = {std::min(area.x0, x), std::min(area.z0, z), std::max(area.x1, x), std::max(area.z1, z)};
    };
    hold(plan.yard.x0, plan.yard.z0);
    hold(plan.yard.x1, plan.yard.z1);
    hold(plan.playerX, plan.playerZ);
    for (const HouseTarget& target : plan.targets) hold(target.x, target.z);
    for (const HouseHomeowner& homeowner : plan.homeowners) {
        for (const auto& point : homeowner.points) hold(point.first, point.second);
    }
    return area.Grown(playMargin);
}

Json House(const HousePlan& plan) {
    Json children = Json::array();
    const HouseRect& o = plan.outline;
    // A slab 0.01 high with its middle at -0.015 reaches from -0.02 to -0.01. Its underside meets
    // the top of the ground, whose middle is at -0.52 with a height of 1, so a change to one
    // height needs the other checked.
    children.push_back(Box("Floor", o, -0.015, 0.01, "materials/Floor.json", false));
    for (size_t i = 0; i < plan.walls.size(); ++i) {
        const HouseWallLine& wall = plan.walls[i];
        double middle = (wall.from + wall.to) / 2, length = wall.to - wall.from, thick = 0.3;
        children.push_back(
            {{"prefab", "prefabs/Wall.json"},
             {"name", fmt::format("Wall {}", i)},
             {"transform",
              {{"position", wall.alongZ ? Vec(wall.line, 0.5, middle) : Vec(middle, 0.5, wall.line)},
               {"scale", wall.alongZ ? Vec(thick, 1, length) : Vec(length, 1, thick)}}}});
    }
    return {{"name", "House"}, {"id", "house"}, {"layer", "House/Block"}, {"children", children}};
}

Json Pose(double x, double z, int yaw) {
    Json transform = {{"position", Vec(x, 0, z)}};
    if (yaw != 0) transform["euler"] = Vec(0, yaw, 0);
    return transform;
}

// The trigger box is 2 high and centred at 1, so it stands on the floor rather than half below it.
Json HomePoint(double x, double z, const std::string& home) {
    return {{"name", "Point"},
            {"transform", {{"position", Vec(x, 0, z)}}},
            {"components",
             {{{"type", "BoxCollider"},
               {"isTrigger", true},
               {"center", Vec(0, 1, 0)},
               {"size", Vec(0.8, 2, 0.8)}},
              {{"type", "HomePoint"}, {"home", home}}}}};
}

void AddHomeowners(const HousePlan& plan, Json& children) {
    for (size_t h = 0; h < plan.homeowners.size(); ++h) {
        const HouseHomeowner& homeowner = plan.homeowners[h];
        std::string home = fmt::format("home{}", h);
        std::string homeRef = "#" + home + "/Home";
        // The homeowner starts on the first of its points, so the list must not be empty.
        const auto& [x, z] = homeowner.points.front();
        children.push_back({{"prefab", "prefabs/Homeowner.json"},
                            {"name", fmt::format("Homeowner {}", h)},
                            {"id", fmt::format("homeowner{}", h)},
                            {"transform", Pose(x, z, homeowner.yaw)},
                            {"overrides",
                             {{"#enemy/EnemyData",
                               {{"home", homeRef},
                                {"maxDistance", Num(homeowner.sightRange)},
                                {"fovAngle", Num(homeowner.sightAngle)}}},
                              {"#enemy/NavMeshAgent",
                               {{"acceleration", Num(homeowner.acceleration)},
                                {"angularSpeed", Num(homeowner.angularSpeed)}}}}}});
        // The points become children of the home, and each also names it through homeRef, the same
        // string that the homeowner's override uses.
        Json points = Json::array();
        for (const auto& [px, pz] : homeowner.points) points.push_back(HomePoint(px, pz, homeRef));
        children.push_back({{"name", fmt::format("Home {}", h)},
                            {"id", home},
                            {"components", {{{"type", "Home"}}}},
                            {"children", points}});
    }
}

void AddFurniture(const HousePlan& plan, Json& children) {
    Json releases = Json::array();
    for (size_t i = 0; i < plan.items.size(); ++i) {
        const HouseItem& item = plan.items[i];
        // The index ties the item to its release point: item 2 refers to "#release2", which is
        // collected here and written after the loop under one parent.
        std::string release = fmt::format("release{}", i);
        children.push_back({{"prefab", "prefabs/items/" + item.type + ".json"},
                            {"name", item.type},
                            {"id", fmt::format("item{}", i)},
                            {"transform", Pose(item.x, item.z, item.yaw)},
                            {"overrides",
                             {{"#body/ItemData",
                               {{"owner", fmt::format("#homeowner{}/#enemy/Enemy", item.owner)},
                                {"releasePoint", "#" + release}}}}}});
        releases.push_back({{"name", item.type + "Release"},
                            {"id", release},
                            {"transform", {{"position", Vec(item.releaseX, 0, item.releaseZ)}}}});
    }
    for (const HouseTarget& target : plan.targets) {
        children.push_back({{"prefab", "prefabs/targets/" + target.type + ".json"},
                            {"name", target.type + " Target"},
                            {"transform", Pose(target.x, target.z, 180)},
                            {"overrides", {{"ItemTarget", {{"lineTemplate", "#guideLine"}}}}}});
    }
    children.push_back({{"name", "ReleasePoints"}, {"children", releases}});
}

}  // namespace

std::string HouseWriter::Write(const HousePlan& plan) {
    Json children = Json::array();
    // Grass to well beyond what the cameras show, and no further: the navigation grid covers it all.
    const HouseRect ground = plan.outline.Grown(groundMargin);
    children.push_back(
        {{"name", "Ground"},
         {"transform",
          {{"position", Vec(ground.CentreX(), -0.52, ground.CentreZ())},
           {"scale", Vec(ground.Width(), 1, ground.Depth())}}},
         {"components",
          {{{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"materials", {"materials/Grass.json"}}},
           {{"type", "BoxCollider"}}}}});
    // Kept apart from the ground rectangle: this one follows the places where characters and
    // targets stand, while the ground follows the outline alone.
    const HouseRect area = PlayArea(plan);
    children.push_back({{"name", "NavigationBounds"},
                        {"components",
                         {{{"type", "NavMeshBounds"},
                           {"center", Vec(area.CentreX(), 0, area.CentreZ())},
                           {"size", Vec(area.Width(), 10, area.Depth())}}}}});
    children.push_back(Box("Yard", plan.yard, -0.015, 0.01, "materials/Path.json", false));
    children.push_back(House(plan));
    AddFurniture(plan, children);
    children.push_back({{"prefab", "prefabs/Player.json"},
                        {"name", "Player"},
                        {"id", "player"},
                        {"transform", {{"position", Vec(plan.playerX, 0, plan.playerZ)}}}});
    children.push_back({{"prefab", "prefabs/GameCameras.json"},
                        {"transform", {{"position", Vec(0, 0, 3)}}},
                        {"overrides", {{"#play/FollowCamera", {{"target", "#player"}}}}}});
    // Inactive because it serves as the template that each target's lineTemplate names; the id
    // must match the string in AddFurniture.
    children.push_back({{"name", "GuideLine"},
                        {"id", "guideLine"},
                        {"active", false},
                        {"components",
                         {{{"type", "LineRenderer"},
                           {"positions", {Vec(0, 0, 0), Vec(0, 0, 0)}},
                           {"width", 0.15},
                           {"color", {1, 1, 1, 0.95}},
                           {"materials", {"materials/GuideLine.json"}}},
                          {{"type", "Line"}}}}});
    AddHomeowners(plan, children);
    Json level = {{"name", fmt::format("House {} d{}", plan.seed, plan.difficulty)}, {"children", children}};
    return level.dump(2) + "\n";
}
