#include "ui/UiLoadScene.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

void UiLoadScene::Describe(hh::TypeBuilder<UiLoadScene>& type) {
    type.Field("sceneName", &UiLoadScene::sceneName)
        .Field("onBackKey", &UiLoadScene::onBackKey)
        .Method("BtnLoad", &UiLoadScene::BtnLoad);
}

void UiLoadScene::Update() {
    if (onBackKey &&
        (hh::Input::GetKeyDown(hh::KeyCode::Escape) || hh::Input::GetKeyDown(hh::KeyCode::Backspace)))
        BtnLoad();
}

void UiLoadScene::BtnLoad() {
    if (hh::SceneManager::GetBuildIndexByName(sceneName) < 0) {
        hh::Debug::LogError("UiLoadScene: no scene '{}' in the build list; staying here", sceneName);
        return;
    }
    hh::SceneManager::LoadScene(sceneName);
}
