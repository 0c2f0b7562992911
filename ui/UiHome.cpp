/*
 * Routes the home screen's input: the back key quits the application, while both buttons go
 * through the shared LevelLoader, which must exist by then.
 */
#include "ui/UiHome.h"

#include "framework/LevelLoader.h"
#include "framework/Utils.h"
#include "platform/core/Application.h"

void UiHome::Update() {
    if (Utils::BackKeyDown()) hh::Application::Quit();
}

void UiHome::BtnPlay() {
    LevelLoader::Instance->Load();
}

void UiHome::BtnLevels() {
    LevelLoader::Instance->LoadLevelSelector();
}

void UiHome::Describe(hh::TypeBuilder<UiHome>& type) {
    type.Method("BtnPlay", &UiHome::BtnPlay).Method("BtnLevels", &UiHome::BtnLevels);
}
