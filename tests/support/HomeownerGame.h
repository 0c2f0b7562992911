#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "enemy/Enemy.h"
#include "heist/ItemData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "tests/support/ShippedGame.h"

namespace hh::test {

// The shipped game with a homeowner in every heist level. Until the shipped levels place their
// own, a copy of the content places the Homeowner prefab in each level that has items, and every
// item without an owner is given the homeowner of its level once the level is loaded.
class HomeownerGame : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        shippedRoot = Content::Root();
        if (!ShippedHomeowners()) UseContentCopy();
        engine->SceneLoaded() += [](Scene&) { OwnItems(); };
    }
    void TearDown() override {
        ShippedGame::TearDown();
        Content::SetRoot(shippedRoot);
    }

private:
    static nlohmann::json GameScene(const std::filesystem::path& root) {
        return nlohmann::json::parse(std::ifstream(root / "scenes/Game.json"));
    }
    bool ShippedHomeowners() const { return GameScene(shippedRoot).dump().find("prefabs/Homeowner.json") != std::string::npos; }
    void UseContentCopy() {
        std::filesystem::path copy = dataDir / "content";
        std::filesystem::copy(shippedRoot, copy, std::filesystem::copy_options::recursive);
        nlohmann::json scene = GameScene(copy);
        for (auto& root : scene["objects"]) {
            if (root.value("name", "") != "Levels") continue;
            for (auto& level : root["children"]) {
                if (level.dump().find("prefabs/Item.json") == std::string::npos) continue;
                // In the north room, patrolling into the east room: away from the first item.
                level["children"].push_back(
                    {{"name", "Homeowner"}, {"prefab", "prefabs/Homeowner.json"}, {"transform", {{"position", {2, 0, 5.5}}}}});
            }
        }
        std::ofstream(copy / "scenes/Game.json") << scene.dump(1);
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
