#pragma once

#include <string>

namespace hh {
class Engine;
}

// Proves the shipped content sound before it ships: every scene of the build list and every
// prefab loads without an error line, and every level of a game scene has a player, items with a
// target of their type, targets with an item, and a way on the navigation grid from each item to
// its target. Problems are logged as error lines, each naming its file; the loader's own lines
// name the file and the JSON path.
class ContentCheck {
public:
    // Runs the whole check on an engine with the game's types and build list; 0 when sound.
    static int Run(hh::Engine& engine);

private:
    explicit ContentCheck(hh::Engine& engine) : engine(engine) {}

    void CheckScenes();
    void CheckPrefabs();
    void CheckLevels(int buildIndex);
    void CheckLevel(int buildIndex, int level);
    void Problem(const std::string& line);
    // Runs a few frames so that start steps and the first physics steps have happened.
    void Settle(int frames);

    hh::Engine& engine;
    int levelsChecked = 0;
    int prefabsChecked = 0;
};
