#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/BrovintelPersistentRoot.h"
#include "framework/LevelLoader.h"
#include "framework/LevelManager.h"
#include "framework/SaveData.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "tests/support/GameScenes.h"
#include "tests/support/ShippedGame.h"

namespace {

using namespace hh;

// The shipped selector scene behind a first scene whose loader is set up by each test.
class LevelSelectorTest : public test::ShippedGame {
protected:
    // Build list: a first scene that opens the selector, the shipped selector, then a game scene
    // of `levelsCount` bare levels (one-scene mode) or `levelScenes` bare level scenes.
    void UseBuild(bool loadInOneScene, int levelsCount, int levelScenes = 0) {
        // A loader of an earlier case survives scene loads: it goes, so the new one serves.
        if (GameObject* earlier = GameObject::Find("BrovintelPersistentRoot")) {
            Destroy(earlier);
            StepFrames(1);
        }
        std::vector<std::shared_ptr<SceneSource>> list;
        list.push_back(std::make_shared<CodeScene>("Boot", [loadInOneScene, levelsCount] {
            GameObject* root = GameObject::Create("BrovintelPersistentRoot");
            root->AddComponent<BrovintelPersistentRoot>();
            auto* loader = root->AddComponent<LevelLoader>();
            loader->manualLoad = true;
            loader->loadInOneScene = loadInOneScene;
            loader->levelsCount = levelsCount;
        }));
        list.push_back(std::make_shared<JsonScene>("scenes/LevelSelector.json"));
        if (loadInOneScene) {
            list.push_back(std::make_shared<CodeScene>("Game", [levelsCount] {
                JsonScene::Build("scenes/Game.json", nlohmann::json::parse(test::GameSceneJson(levelsCount)));
            }));
        }
        for (int i = 0; i < levelScenes; ++i) {
            list.push_back(std::make_shared<CodeScene>(fmt::format("House{}", i + 1), [] {}));
        }
        engine->SetBuildList(std::move(list));
        LoadScene(0);
        StepFrames(1);
        ASSERT_EQ(engine->ActiveScene().buildIndex, 1);
    }

    // Name and label of every button in the container, in order.
    static std::vector<std::string> Buttons() {
        std::vector<std::string> buttons;
        Transform& container = GameObject::Find("Levels")->transform();
        for (Transform* child : container.Children()) {
            std::string label = child->gameObject().GetComponentInChildren<Text>()->text;
            buttons.push_back(
                child->gameObject().name == label ? label : label + " named " + child->gameObject().name);
        }
        return buttons;
    }
};

TEST_F(LevelSelectorTest, OneSceneModeListsTheLevelsAndAButtonPlaysItsLevel) {
    UseBuild(true, 3);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Level 1", "Level 2", "Level 3"}));
    Press("Level 3");
    EXPECT_EQ(SaveData::Instance().GetLevel(), 2);
    EXPECT_EQ(engine->ActiveScene().name, "Game");
    EXPECT_EQ(LevelManager::Instance().level, 3);
    EXPECT_TRUE(log->Errors().empty()) << log->Errors().front();
}

TEST_F(LevelSelectorTest, MultiSceneModeListsTheLevelScenesAndAButtonLoadsItsScene) {
    UseBuild(false, 0, 4);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Level 1", "Level 2", "Level 3", "Level 4"}));
    Press("Level 1");
    EXPECT_EQ(SaveData::Instance().GetLevel(), 2);
    EXPECT_EQ(engine->ActiveScene().buildIndex, 2);
    EXPECT_EQ(engine->ActiveScene().name, "House1");
}

// The selector's back button, Escape and Backspace each return to the first scene.
TEST_F(LevelSelectorTest, TheBackButtonAndBothBackKeysReturnToTheFirstScene) {
    const std::vector<std::function<void()>> ways = {
        [this] { Press("BackButton"); },
        [this] { Script().Key(KeyCode::Escape, 0, 0.05f); },
        [this] { Script().Key(KeyCode::Backspace, 0, 0.05f); },
    };
    for (size_t way = 0; way < ways.size(); ++way) {
        SCOPED_TRACE(way);
        UseBuild(true, 1);
        ways[way]();
        StepFrames(3);
        EXPECT_EQ(engine->ActiveScene().buildIndex, 0);
    }
    // The first scene of this build has no flow service for the level-loaded announcement.
    for (const std::string& error : log->Errors())
        EXPECT_NE(error.find("GameFlowService"), std::string::npos) << error;
}

TEST_F(LevelSelectorTest, NothingToListIsOneErrorAndNoButtons) {
    struct Case {
        bool oneScene;
        int levelsCount;
        const char* error;
    };
    const Case cases[] = {{true, 0, "Levels Count must be more than zero!"},
                          {false, 3, "No Scene was found to add!"}};
    for (const Case& c : cases) {
        log->Clear();
        UseBuild(c.oneScene, c.levelsCount);
        EXPECT_TRUE(Buttons().empty());
        EXPECT_EQ(log->Errors(), std::vector<std::string>{c.error});
    }
}

}  // namespace
