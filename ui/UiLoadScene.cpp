/*
 * Loads a scene named in content after looking it up in the build list, so an unknown name logs an
 * error and changes nothing.
 */
#include "ui/UiLoadScene.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void UiLoadScene::Describe(hh::TypeBuilder<UiLoadScene>& type) {
    type.Field("sceneName", &UiLoadScene::sceneName).Method("BtnLoad", &UiLoadScene::BtnLoad);
}

void UiLoadScene::BtnLoad() {
    if (hh::SceneManager::GetBuildIndexByName(sceneName) < 0) {
        hh::Debug::LogError("UiLoadScene: no scene '{}' in the build list; staying here", sceneName);
        return;
    }
    hh::SceneManager::LoadScene(sceneName);
}
