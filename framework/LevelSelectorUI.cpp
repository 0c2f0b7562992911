/*
 * Builds the level menu in one of two modes: by the loader's levelsCount, or by the scenes in the
 * build after the skipped leading ones. Both create buttons through CreateButton and attach a
 * handler that calls the loader's LoadSpecificLevel, which saves the captured number before it
 * loads.
 */
#include "framework/LevelSelectorUI.h"

#include "framework/LevelLoader.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

constexpr int GameScene = 2;

}  // namespace

void LevelSelectorUI::Start() {
    GenerateLevelSelector();
}

void LevelSelectorUI::GenerateLevelSelector() {
    LevelLoader& loader = LevelLoader::Instance.Require();
    if (loader.loadInOneScene) {
        if (loader.levelsCount < 1) {
            hh::Debug::LogError("Levels Count must be more than zero!");
            return;
        }
        // The label counts from 1 and the stored number from 0: "Level 3" stores 2, after which
        // LevelManager plays level 3.
        for (int i = 0; i < loader.levelsCount; ++i)
            AssignButtonToOneLevel("Level " + std::to_string(i + 1), i);
        return;
    }
    int scenes = hh::SceneManager::SceneCountInBuildSettings();
    if (scenes < ignoreScenes + 1) {
        hh::Debug::LogError("No Scene was found to add!");
        return;
    }
    // With ignoreScenes 2 and 5 scenes in the build, indices 2, 3 and 4 become "Level 1", "Level
    // 2" and "Level 3".
    for (int i = ignoreScenes; i < scenes; ++i)
        AssignButton("Level " + std::to_string(i - ignoreScenes + 1), i);
}

void LevelSelectorUI::AssignButton(const std::string& btnText, int sceneIndex) {
    // The handler captures only the number and looks up the loader when pressed, so it does not
    // depend on this component.
    CreateButton(btnText).onClick.AddListener(
        [sceneIndex] { LevelLoader::Instance->LoadSpecificLevel(sceneIndex, sceneIndex); });
}

void LevelSelectorUI::AssignButtonToOneLevel(const std::string& btnText, int sceneIndex) {
    CreateButton(btnText).onClick.AddListener(
        [sceneIndex] { LevelLoader::Instance->LoadSpecificLevel(GameScene, sceneIndex); });
}

hh::Button& LevelSelectorUI::CreateButton(const std::string& btnText) {
    hh::GameObject* clone = hh::Instantiate(button.Require());
    if (!clone) throw hh::MissingReferenceError("the level button template could not be cloned");
    if (auto* label = clone->GetComponentInChildren<hh::Text>(true)) label->text = btnText;
    clone->name = btnText;
    // Parented first, because the local position and scale set next are relative to the container.
    clone->transform().SetParent(&c_levels.Require(), false);
    clone->transform().SetLocalPosition({0, 0, 0});
    clone->transform().SetLocalScale({1, 1, 1});
    auto* pressable = clone->GetComponent<hh::Button>();
    if (!pressable) throw hh::MissingReferenceError("the level button template has no Button");
    return *pressable;
}

void LevelSelectorUI::Describe(hh::TypeBuilder<LevelSelectorUI>& type) {
    type.Field("button", &LevelSelectorUI::button)
        .Field("c_levels", &LevelSelectorUI::c_levels)
        .Field("ignoreScenes", &LevelSelectorUI::ignoreScenes)
        .Method("GenerateLevelSelector", &LevelSelectorUI::GenerateLevelSelector);
}
