#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/content/JsonScene.h"
#include "tests/support/ContentWorld.h"

namespace hh::test {

// A content world with the game's types registered, for tests that load game scenes.
class GameWorld : public ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        RegisterGameTypes();
    }

    // Writes the scenes as scenes/S0.json... and makes them the build list.
    void UseScenes(const std::vector<std::string>& scenes) {
        std::vector<std::shared_ptr<SceneSource>> list;
        for (size_t i = 0; i < scenes.size(); ++i) {
            std::string path = fmt::format("scenes/S{}.json", i);
            Write(path, scenes[i]);
            list.push_back(std::make_shared<JsonScene>(path));
        }
        engine->SetBuildList(std::move(list));
    }
};

}  // namespace hh::test
