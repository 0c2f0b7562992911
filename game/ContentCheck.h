#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace hh {
class Engine;
class Transform;
}  // namespace hh

// Proves the shipped content sound before it ships: every scene of the build list and every
// prefab loads without an error line, and every level of a game scene has a player, items with a
// target of their type, targets with an item, and a way on the navigation grid from each item to
// its target. Problems are logged as error lines, each naming its file; the loader's own lines
// name the file and the JSON path.
class EnemyData;
class ItemData;
class ItemTarget;
namespace hh {
class BoxCollider;
}

class ContentCheck {
public:
    // What a level holds, gathered before its first frame: starting items leave its hierarchy.
    struct LevelContent {
        std::vector<hh::Ref<ItemData>> items;
        std::vector<hh::Ref<ItemTarget>> targets;
        std::vector<hh::Ref<EnemyData>> homeowners;
        std::vector<hh::Ref<hh::BoxCollider>> walls;
        size_t players = 0;
    };

    // Runs the whole check on an engine with the game's types and build list; 0 when sound.
    static int Run(hh::Engine& engine);
    // Checks one level object of the running scene, before its first frame (it runs a few): a
    // player, items with a target of their type and targets with an item, a way on the navigation
    // grid from each item to its target wide enough to carry it (half the item's longer side from
    // every wall), no item overlapping another or a wall, and homeowners and
    // their home points on the grid. Each problem is an error line starting with `where`.
    static void CheckLevel(hh::Engine& engine, const hh::Transform& level, const std::string& where);

private:
    explicit ContentCheck(hh::Engine& engine) : engine(engine) {}

    void CheckScenes();
    void CheckPrefabs();
    void CheckLevels(int buildIndex);
    void CheckLevel(int buildIndex, int level);
    void CheckLevelObject(const hh::Transform& level, const std::string& where);
    void CheckWays(const LevelContent& content, const std::string& where);
    void CheckOverlaps(const LevelContent& content, const std::string& where);
    void CheckHomeowners(const LevelContent& content, const std::string& where);
    void Problem(const std::string& line);
    // Runs a few frames so that start steps and the first physics steps have happened.
    void Settle(int frames);

    hh::Engine& engine;
    int levelsChecked = 0;
    int prefabsChecked = 0;
};
