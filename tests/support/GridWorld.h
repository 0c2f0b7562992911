#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameTypes.h"
#include "platform/content/Content.h"
#include "platform/content/JsonScene.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/TestWorld.h"

namespace hh::test {

// The shipped project (layers, tags, collision matrix) and prefabs, with a scene made of the
// objects a test lists: grid cells, grid items and the grid character as the grid house uses them.
class GridWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
        Content::SetRoot(HH_SOURCE_DIR "/content");
        ASSERT_TRUE(ProjectSettings::Load());
        ProjectSettings::Current().Apply();
        Time::fixedDeltaTime = 0.02f;
    }
    void TearDown() override {
        TestWorld::TearDown();
        ProjectSettings().Apply();
    }

    // Loads a scene of `objects` (a JSON list of scene objects) with the layer masks, and runs
    // the frame that follows.
    void LoadObjects(const std::string& objects) {
        std::string text =
            R"({"objects": [{"name": "Masks", "components": [{"type": "LayersMaskHandler"}]}, )" + objects +
            "]}";
        auto document = std::make_shared<nlohmann::json>(nlohmann::json::parse(text));
        engine->SetBuildList({std::make_shared<CodeScene>(
            "GridTest", [document] { JsonScene::Build("scenes/GridTest.json", *document); })});
        LoadScene(0);
    }

    // A grid cell at `x, z` named `name`; `overrides` as a prefab instance takes them.
    static std::string Cell(const std::string& name, float x, float z, const std::string& overrides = "{}") {
        return fmt::format(
            R"({{"prefab": "prefabs/GridCell.json", "name": "{}", "transform": {{"position": [{}, 0, {}]}},
            "overrides": {}}})",
            name, x, z, overrides);
    }
    // A grid item of `category` at `x, z`, its core collider a box of `size`.
    static std::string Item(const std::string& name, const std::string& category, float x, float z,
                            float yaw = 0, const std::string& size = "[1, 1, 1]") {
        return fmt::format(R"({{"prefab": "prefabs/GridItem.json", "name": "{0}", "tag": "{1}",
            "transform": {{"position": [{2}, 0, {3}], "euler": [0, {4}, 0]}},
            "overrides": {{"BoxCollider": {{"center": [0, 0.45, 0], "size": {5}}}, "ItemBase": {{"category": "{6}"}},
                "MeshRenderer": {{"model": "models/Oven.json"}}}}}})",
                           name, category == "Wall" ? "Wall" : "Untagged", x, z, yaw, size, category);
    }
    // The grid character at `x, z`, facing along `yaw` degrees.
    static std::string Player(float x, float z, float yaw = 0) {
        return fmt::format(
            R"({{"prefab": "prefabs/GridPlayer.json", "name": "Player", "transform": {{"position": [{}, 0, {}], "euler": [0, {}, 0]}}}})",
            x, z, yaw);
    }
    // A house wall: a static box on "House/Block", tagged as walls are, from a little below the
    // floor (where the character's pick ray runs) to one unit above it.
    static std::string Wall(const std::string& name, float x, float z, float sizeX, float sizeZ) {
        return fmt::format(R"({{"name": "{}", "layer": "House/Block", "tag": "Wall",
            "transform": {{"position": [{}, 0.45, {}], "scale": [{}, 1.1, {}]}}, "components": [{{"type": "BoxCollider"}}]}})",
                           name, x, z, sizeX, sizeZ);
    }
};

}  // namespace hh::test
