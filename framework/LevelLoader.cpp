/*
 * Picks a scene by build index from two flags: manualLoad chooses between the level selector and
 * the next level, and loadInOneScene between the fixed game scene and a scene index that depends
 * on the level. The saved level carries the choice into the game scene, where LevelManager reads
 * it.
 */
#include "framework/LevelLoader.h"

#include "framework/InstanceSlot.h"
#include "framework/SaveData.h"
#include "platform/core/Scene.h"

namespace {

constexpr int LevelSelectorScene = 1;
constexpr int GameScene = 2;

}  // namespace

void LevelLoader::Awake() {
    RegisterInstance(Instance, *this);
}

void LevelLoader::Start() {
    // A duplicate (the first scene loaded again) is on its way out and must not load a scene.
    if (Instance.Get() != this) return;
    Load();
}

void LevelLoader::Load() {
    if (manualLoad) {
        LoadLevelSelector();
    } else {
        LoadNextLevel();
    }
}

void LevelLoader::LoadNextLevel() {
    hh::SceneManager::LoadScene(loadInOneScene ? GameScene : SaveData::Instance().GetLevel() + 1);
}

void LevelLoader::LoadLevelSelector() {
    hh::SceneManager::LoadScene(LevelSelectorScene);
}

void LevelLoader::LoadSpecificLevel(int index, int manualSetLevel) {
    // Stored before the load because the game scene derives its level from the saved value: 4
    // stored plays level 5 when the list is that long.
    SaveData::Instance().SetLevel(manualSetLevel);
    hh::SceneManager::LoadScene(loadInOneScene ? GameScene : index);
}

void LevelLoader::Describe(hh::TypeBuilder<LevelLoader>& type) {
    type.Field("manualLoad", &LevelLoader::manualLoad)
        .Field("loadInOneScene", &LevelLoader::loadInOneScene)
        .Field("levelsCount", &LevelLoader::levelsCount)
        .Method("Load", &LevelLoader::Load)
        .Method("LoadNextLevel", &LevelLoader::LoadNextLevel)
        .Method("LoadLevelSelector", &LevelLoader::LoadLevelSelector);
}
