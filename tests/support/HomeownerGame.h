#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "enemy/Enemy.h"
#include "heist/ItemData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {

// The shipped game with a homeowner in every heist level: a copy of the content places the
// Homeowner prefab in each level that has items and none of its own, and every item without an
// owner is given the homeowner of its level once the level is loaded.
class HomeownerGame : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        shippedRoot = Content::Root();
        PlaceHomeowners();
        engine->SceneLoaded() += [](Scene&) { OwnItems(); };
    }
    void TearDown() override {
        ShippedGame::TearDown();
        Content::SetRoot(shippedRoot);
    }

private:
    // A copy of the content in which every level with items and no homeowner gets one.
    void PlaceHomeowners() {
        std::filesystem::path copy = dataDir / "content";
        std::filesystem::copy(shippedRoot, copy, std::filesystem::copy_options::recursive);
        for (const auto& file : std::filesystem::directory_iterator(copy / "levels")) {
            std::string text = (std::stringstream() << std::ifstream(file.path()).rdbuf()).str();
            if (text.find("prefabs/Item.json") == std::string::npos ||
                text.find("prefabs/Homeowner.json") != std::string::npos)
                continue;
            nlohmann::json level = nlohmann::json::parse(text);
            // In the north room, patrolling into the east room: away from the first item.
            level["children"].push_back({{"name", "Homeowner"},
                                         {"prefab", "prefabs/Homeowner.json"},
                                         {"transform", {{"position", {2, 0, 5.5}}}}});
            std::ofstream(file.path()) << level.dump(1);
        }
        Content::SetRoot(copy);
        engine->SetBuildList(MakeBuildList(ProjectSettings::Current()));
    }
    static void OwnItems() {
        auto enemies = FindObjectsOfType<Enemy>();
        if (enemies.empty()) return;
        for (ItemData* item : FindObjectsOfType<ItemData>()) {
            if (!item->owner) item->owner = *enemies.front();
        }
    }

    std::filesystem::path shippedRoot;
};

}  // namespace hh::test
